/*
 * Flips the always-on-top option on narrow screens; `restore` skips only the state check, so the
 * option and width still decide.
 */
#include "platform/taskbar.h"

namespace vx {

bool TaskbarAdjust(TaskbarShell& shell, bool restore) {
    if (!shell.hasAlwaysOnTopOption()) return false;
    if (shell.screenWidth() >= 641) return false;
    if (!restore && !(shell.alwaysOnTop() && !shell.autoHide())) return false;
    shell.toggleAlwaysOnTop();
    return true;
}

}  // namespace vx
