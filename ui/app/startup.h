#pragma once
// The program's start: settings, the task bar rule, the splash, the game
// window (minimised until a lesson starts; closing it ends the program), the
// title screen, then the event loop until the application terminates.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vx {

class TaskbarShell;
struct Session;

struct StartupHooks {
    // Creates the splash, shows it, paints it at once and runs its intro to
    // the end; the window returned is released once the title screen exists.
    // Empty: no splash.
    std::function<std::unique_ptr<QWidget>()> showSplash;
    // Creates the title screen for the run's session, which does its work in
    // its creation and its own events and sets the session's MainF. Empty: no
    // title screen.
    std::function<void(Session&)> createTitleScreen;

    // The rest is for tests.
    std::string programDir;                         // empty: the program file's folder
    TaskbarShell* taskbar = nullptr;                // null: the desktop's
    std::function<void(const QString&)> showError;  // empty: vx::showErrorMessage
};

// The answer to "--version" or "--help" as the first argument, which the
// program writes out and ends before it needs a display; empty for any other
// argument, a student's slot number that starts the program.
std::string informationAnswer(const std::vector<std::string>& arguments);

// Runs the whole sequence inside the application object that exists already,
// with `session` (fresh: the run's state from its start) as the run's
// session, and returns the exit code: 0, or 1 when the settings could not be
// written. `arguments` are the command-line arguments after the program's
// name.
int runStartup(Session& session, const std::vector<std::string>& arguments, const StartupHooks& hooks);

// The look of the designed screens: the "windows" style and the font mapping.
void applyDesignedLook();

}  // namespace vx
