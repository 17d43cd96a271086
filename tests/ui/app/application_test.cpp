#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include "platform/wait.h"

namespace {

int captionWidth(const QString& caption) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(caption);
}

// A box with a short text keeps room for its caption and the title bar's
// buttons; a box whose text is wider already is not made wider.
TEST(MessageBoxes, AreWideEnoughForTheirCaption) {
    struct Case {
        QString caption;
        QString text;
    } cases[] = {
        {"Program not found", "WordPad.exe"},
        {"Wrong record file type", "x"},
        {"Confirm", "Are you sure you want to lose your current paragraph? " + QString(200, 'x')},
    };
    for (const Case& c : cases) {
        QMessageBox box(QMessageBox::NoIcon, c.caption, c.text, QMessageBox::Ok);
        box.show();
        vx::processPendingEvents();
        EXPECT_GE(box.width(), captionWidth(c.caption) + 120) << c.caption.toStdString();
        box.hide();
    }
    // The room is made once: showing the same box again keeps its width.
    QMessageBox box(QMessageBox::NoIcon, "Program not found", "WordPad.exe", QMessageBox::Ok);
    box.show();
    vx::processPendingEvents();
    const int first = box.width();
    box.hide();
    box.show();
    vx::processPendingEvents();
    EXPECT_EQ(box.width(), first);
}

}  // namespace
