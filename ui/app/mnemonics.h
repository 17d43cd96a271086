#pragma once
// Underlined letters that two controls of one window share.
class QObject;
class QShortcutEvent;

namespace vx {

// Qt gives a letter that two visible buttons of one window hold to neither:
// it only moves the focus, and the student's next Space or Enter presses
// whichever button the focus landed on. The game window holds every lesson
// screen, so its toolbar's "Soun&d" meets each box's and list's "&Done".
// Here the control in the child window the student works in wins (the active
// one, then the others from the most recently used), before the window's own
// toolbar; it is pressed as its letter would press it alone. True when the
// event was answered this way.
bool resolveSharedMnemonic(QObject* receiver, QShortcutEvent* event);

}  // namespace vx
