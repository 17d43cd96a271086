#pragma once
// On a 640-pixel screen a task bar that always stays on top would cover the
// bottom of the maximised game window, so while the program runs it lets the
// windows cover the task bar, and sets the option back when it ends.
namespace vx {

// The desktop's task bar, as far as that rule needs it.
class TaskbarShell {
public:
    virtual ~TaskbarShell() = default;
    // A desktop without a task bar always-on-top option makes the rule a no-op.
    virtual bool hasAlwaysOnTopOption() const = 0;
    virtual int screenWidth() const = 0;
    virtual bool alwaysOnTop() const = 0;
    virtual bool autoHide() const = 0;
    // Flips the always-on-top option.
    virtual void toggleAlwaysOnTop() = 0;
};

// True when it toggled the option (call again with restore true at the end).
// On a screen narrower than 641 pixels whose task bar is exactly always on top
// (and not auto-hidden) the option is toggled; with restore true the state of
// the task bar is not consulted.
bool TaskbarAdjust(TaskbarShell& shell, bool restore);

// The task bar of the desktop the program runs on. Linux desktops have no such
// option, so the rule never changes anything there.
TaskbarShell& desktopTaskbar();

}  // namespace vx
