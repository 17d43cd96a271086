/*
 * Creates the application first, then passes the arguments and two window-making hooks to the
 * startup sequence, whose result becomes the exit code.
 */
#include "app/application.h"
#include "app/game.h"
#include "app/splash.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/title.h"
#include "platform/termsignal.h"
#include "platform/wait.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);

    vx::StartupHooks hooks;
    hooks.showSplash = [] { return std::unique_ptr<QWidget>(vx::showSplash().release()); };
    hooks.createTitleScreen = [] { vx::CreateTitleScreen(); };
    // Asked to end from outside: leave as Exit does, saving the student's work.
    vx::handleTerminationRequests([] {
        // With no game window registered there is nothing to close, so the program is ended
        // directly.
        if (TGameF* game = vx::state().GameF) game->close();
        else vx::terminateApplication();
    });
    return vx::runStartup(arguments, hooks);
}
