#include "app/application.h"
#include "app/splash.h"
#include "app/startup.h"
#include "app/title.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);

    vx::StartupHooks hooks;
    hooks.showSplash = [] { return std::unique_ptr<QWidget>(vx::showSplash().release()); };
    hooks.createTitleScreen = [] { vx::CreateTitleScreen(); };
    return vx::runStartup(arguments, hooks);
}
