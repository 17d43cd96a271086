/*
 * Shows the teacher's comment in a small window on top and holds the caller until it is gone.
 * ShowTeacherComment disables the sign-in window, waits while events go on running, and enables it
 * again. The button, Enter, Escape and the title bar all end in a close, which also deletes the
 * window.
 */
#include "ui/records/teacher_comment_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "core/text.h"
#include "platform/front_window.h"
#include "platform/wait.h"
#include "ui/session/session.h"
#include "ui/records/signin_window.h"

namespace {
// Counted in bytes, because the cut is made before the text is converted.
constexpr int MaxComment = 255;
constexpr int BarHeight = 41;
}  // namespace

TeacherCommentWindow::TeacherCommentWindow(vx::Screens& screens, QWidget* parent) : QWidget(parent) {
    screens.TeacherCommentBox = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Comment from teacher"));
    setFixedSize(423, 153);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 0, width(), height() - BarHeight);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BitBtn2 = new QPushButton(QStringLiteral("&OK"), this);
    // Centred in the bar: x is (423 - 90) / 2 = 166 and y is 112 + 6 = 118, leaving 6 pixels
    // below.
    BitBtn2->setGeometry((width() - 90) / 2, height() - BarHeight + 6, 90, 29);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

TeacherCommentWindow::~TeacherCommentWindow() = default;

// A default button answers Enter for a whole window only in a QDialog, and this is a plain
// QWidget.
void TeacherCommentWindow::keyPressEvent(QKeyEvent* event) {
    // OK is both the default and the cancel button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        BitBtn2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace vx {

void ShowTeacherComment(Screens& screens, const std::string& comment) {
    QPointer<TeacherCommentWindow> box = new TeacherCommentWindow(screens);
    box->setWindowTitle(QStringLiteral("Comment from teacher"));
    box->Memo1->setPlainText(toQt(comment.substr(0, MaxComment)));
    if (screens.SignInForm) screens.SignInForm->SetControlsEnabled(false);
    vx::showInFront(box);
    box->BitBtn2->setFocus();
    // The pointer turns null once the closed window is deleted, so it is tested before the
    // visibility.
    waitWhile([&] { return box && box->isVisible(); });
    if (screens.SignInForm) screens.SignInForm->SetControlsEnabled(true);
}

}  // namespace vx
