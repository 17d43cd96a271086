#pragma once
// Bringing a top-level window to the student.
class QWidget;

namespace vx {

// Shows `window` above the program's other windows with the keyboard focus.
// A window manager does this for a new window by itself; without one (a
// kiosk session) a window that is not asked for the focus never gets it,
// and the keys go nowhere.
void showInFront(QWidget* window);

}  // namespace vx
