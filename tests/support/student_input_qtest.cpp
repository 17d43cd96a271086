// The student's input as the test suites give it: Qt Test's clicks and keys.
#include <QTest>

#include "support/student_input.h"

namespace vxtest {

void clickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
}

void typeText(QWidget* widget, const QString& text) { QTest::keyClicks(widget, text); }

}  // namespace vxtest
