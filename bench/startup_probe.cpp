// One start of the program up to its painted title screen, for the start-up
// benchmark: the program's own start-up sequence (termination requests,
// settings, fonts and style, the game window, then the title screen reading
// the course in PROGRAMDIR), with the splash ("splash") or without it
// ("title"). It says "painted" on its standard output once the title screen is
// painted ("splash N" before, with the splash's length in milliseconds), then
// ends as the program would; with "stay" it runs on until it is terminated.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "bench/painted.h"
#include "platform/term_signal.h"
#include "platform/wait.h"
#include "ui/app/application.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/splash.h"
#include "ui/app/startup.h"
#include "ui/app/title_screen.h"
#include "ui/lesson/file_error_report.h"
#include "ui/screens/messages.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    vx::Session session;
    TApplication app(argc, argv, [&session] { return vx::programTitle(session); });
    const bool splash = std::strcmp(argv[1], "splash") == 0;
    const bool stay = argc > 3 && std::strcmp(argv[3], "stay") == 0;
    std::string dir = QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    vx::StartupHooks hooks;
    hooks.programDir = dir;
    // As the program does before it starts.
    vx::handleTerminationRequests([&session] {
        if (!vx::closeGameWindow(session.screens)) vx::terminateApplication();
    });
    if (splash)
        hooks.showSplash = [] {
            QElapsedTimer clock;
            clock.start();
            auto window = vx::showSplash();
            std::printf("splash %.1f\n", double(clock.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            return std::unique_ptr<QWidget>(window.release());
        };
    bool painted = false;
    bench::whenFirstPainted("TitleWindow", [&painted, stay] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        painted = true;
        if (!stay) vx::terminateApplication();
    });
    hooks.createTitleScreen = [](vx::Session& session) {
        vx::CreateTitleScreen(session, vx::fileErrorReporter(session));
    };
    const int code = vx::runStartup(session, {}, hooks);
    return code == 0 && painted ? 0 : 1;
}
