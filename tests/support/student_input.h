#pragma once
// The scripted student's hands: the few kinds of input it gives the program.
// Two implementations, one linked into each program that plays a student:
//   student_input_qtest.cpp   Qt Test's clicks and keys, for the test suites
//   student_input_events.cpp  plain Qt events, for the peak-memory probe,
//                             which must hold no test library of its own
// Both leave the program in the same state after each action: the same
// events reach the same widgets, and the focus ends where a click gives it.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace vxtest {

// A left click (press, then release) at `at` in `widget`'s coordinates;
// the widget's centre when `at` is null.
void clickAt(QWidget* widget, QPoint at = QPoint());
// A key pressed and released on `widget`, with `modifiers` held around it.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// `text` typed into `widget`, one key per character.
void typeText(QWidget* widget, const QString& text);

}  // namespace vxtest
