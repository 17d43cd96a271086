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

namespace vx {

// Keeps the keyboard on a modal window while it is up. Some window managers
// answer a request to activate a dialog by focusing the window it belongs to
// first and the dialog then; the toolkit hands the focus of a blocked window
// on to the modal one by just such a request, and the two go round for
// ever: the program is busy and the keys are lost ("No last name" over the
// new student form under matchbox did not take Enter). A blocked window of
// ours that gets the focus passes it straight to the modal window instead,
// without asking the manager. Called once the application exists.
void keepKeysOnModalWindows();

}  // namespace vx
