#include "ui/app/startup.h"

#include "core/error.h"
#include "core/settings.h"
#include "platform/fonts.h"
#include "platform/taskbar.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/screens/messages.h"
#include "ui/app/designedstyle.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"

#include <QApplication>
#include <QFont>
#include <QWidget>


namespace vx {

std::string informationAnswer(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {};
    if (arguments.front() == "--version") return "vexum " VEXUM_VERSION "\n";
    if (arguments.front() == "--help")
        return "usage: vexum [SLOT]\n"
               "Starts the writing tutor at its title screen.\n"
               "With SLOT, the number of a student's slot in the record file, the program\n"
               "presses Start by itself, signs that student in and resumes the student's\n"
               "unfinished lesson without asking.\n"
               "  --help     show this text and end\n"
               "  --version  show the version and end\n";
    return {};
}

void applyDesignedLook() {
    setUpDesignedFonts();
    QApplication::setStyle(new DesignedStyle);
    // Forms were laid out in 8-point "MS Sans Serif".
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    QApplication::setFont(font);
}

int runStartup(Session& s, const std::vector<std::string>& arguments, const StartupHooks& hooks) {
    try {
        s.settings = hooks.programDir.empty() ? loadSettings(vx::systemStorage()) : loadSettings(vx::systemStorage(), hooks.programDir);
    } catch (const VxError& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        if (hooks.showError) hooks.showError(text);
        else showErrorMessage(s, text);
        return 1;
    }
    s.settings.Arguments = arguments;

    // The game window's closing, not the last window's, ends the program;
    // the title screen ends it itself while QuitOnTitleClose is set.
    QApplication::setQuitOnLastWindowClosed(false);
    applyDesignedLook();

    TaskbarShell& taskbar = hooks.taskbar ? *hooks.taskbar : desktopTaskbar();
    const bool taskbarChanged = TaskbarAdjust(taskbar, false);

    std::unique_ptr<QWidget> splash;
    if (hooks.showSplash) splash = hooks.showSplash();

    auto* game = new TGameF(s);
    game->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(game, &QObject::destroyed, [] { terminateApplication(); });
    game->showMinimized();

    if (hooks.createTitleScreen && !terminating()) hooks.createTitleScreen(s);

    splash.reset();

    processPendingEvents();
    // A window may have ended the program already (the file error report of
    // the title screen does); exit() before exec() would not end the loop.
    if (!terminating()) QApplication::exec();
    // Closing the game window ends every loop at once, before its deferred
    // deletion could run: carry that out now, while the program is whole.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (taskbarChanged) TaskbarAdjust(taskbar, true);
    delete s.screens.GameF.data();
    return 0;
}

}  // namespace vx
