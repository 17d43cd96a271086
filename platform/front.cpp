/*
 * Shows a window before raising and activating it; null is ignored.
 */
#include "platform/front.h"

#include <QWidget>

namespace vx {

void showInFront(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vx
