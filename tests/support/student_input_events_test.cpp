// What the plain events add to Qt Test's: the window the student gives input
// to becomes the active one, as a click of the window system makes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "support/student_input.h"
#include "support/wait_until.h"

namespace {

TEST(PlainEventActivation, InputGoesToTheWindowOfItsWidget) {
    QWidget lesson;
    auto* layout = new QVBoxLayout(&lesson);
    auto* edit = new QLineEdit;
    auto* ok = new QPushButton("OK");
    layout->addWidget(edit);
    layout->addWidget(ok);
    QWidget other;
    lesson.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(vxtest::waitUntil([&] { return other.isActiveWindow(); }));

    vxtest::clickAt(ok);
    EXPECT_TRUE(lesson.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), ok);

    other.activateWindow();
    ASSERT_TRUE(vxtest::waitUntil([&] { return other.isActiveWindow(); }));
    edit->setFocus();
    vxtest::typeText(edit, "Luna");
    EXPECT_TRUE(lesson.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), "Luna");
}

}  // namespace
