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

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set from answering a box until the handler that asked has let go of it: a
// second request meanwhile would close the windows under that handler.
bool waitingForBox = false;

// Asked to end from outside: leave as Exit does, saving the student's work.
void endAsExitDoes(const vx::Screens& screens) {
    if (waitingForBox) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A message box runs a loop of its own over windows whose handlers
        // are still running beneath it; closing those windows now would pull
        // them from under their handlers. Answer the box as its Cancel would
        // and leave once the handler that asked has let go of it.
        waitingForBox = true;
        QObject::connect(modal, &QObject::destroyed, [&screens] {
            waitingForBox = false;
            QTimer::singleShot(0, [&screens] { endAsExitDoes(screens); });
        });
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        return;
    }
    if (!vx::closeGameWindow(screens)) vx::terminateApplication();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string answer = vx::informationAnswer(std::vector<std::string>(argv + 1, argv + argc));
    if (!answer.empty()) {
        std::fputs(answer.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The run's state, from the start to the end of the event loop, handed
    // to every window that works with it.
    vx::Session session;
    TApplication app(argc, argv, [&session] { return vx::programTitle(session); });
    std::vector<std::string> arguments(argv + 1, argv + argc);

    vx::StartupHooks hooks;
    hooks.showSplash = [] { return std::unique_ptr<QWidget>(vx::showSplash().release()); };
    // A course file that cannot be read is reported in its own window.
    hooks.createTitleScreen = [](vx::Session& session) {
        vx::CreateTitleScreen(session, vx::fileErrorReporter(session));
    };
    vx::handleTerminationRequests([&session] { endAsExitDoes(session.screens); });
    return vx::runStartup(session, arguments, hooks);
}
