/*
 * Shows the steps for bringing a word processor's text in through the clipboard and remembers
 * whether OK or Cancel was pressed. The answer is kept in the buttons themselves: a click hides
 * its button, and okPressed and cancelPressed read that back. A click also sets CloseAllowed,
 * without which closeEvent refuses to close, but it does not close the window. An accepted close
 * deletes the window, so the answer has to be read before that.
 */
#include "publishing/texterror.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TTextErrorF::TTextErrorF(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Convert file"));
    setFixedSize(308, 114);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setGeometry(0, 0, 308, 114 - 41);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 128));
    Memo1->setPalette(p);
    Memo1->setPlainText(QStringLiteral("To import this file try this:\n"
                                       "1. Start your word processor by pressing the \"OK' button below.\n"
                                       "2. Select all text (typicaly Ctrl-A.)\n"
                                       "3. Copy the text to the clipboard (Ctrl-C.)\n"
                                       "4. Exit your word processor (Alt-F4.)\n"));
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 114 - 41, 308, 41);
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), Panel1);
    BitBtn1->setGeometry(8, 8, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), Panel1);
    BitBtn2->setGeometry(88, 8, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &TTextErrorF::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TTextErrorF::BitBtn2Click);
    // Half of 308 x 114 is 154 x 57, so the middle of the window lands on the middle of the usable
    // screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(154, 57));
    BitBtn1->setFocus();
}

void TTextErrorF::BitBtn1Click() {
    CloseAllowed = true;
    BitBtn1->hide();
}

void TTextErrorF::BitBtn2Click() {
    CloseAllowed = true;
    BitBtn2->hide();
}

// isHidden tells of a hide() on the button itself; isVisible would also be false while the whole
// window is not shown.
bool TTextErrorF::okPressed() const { return BitBtn1->isHidden(); }
bool TTextErrorF::cancelPressed() const { return BitBtn2->isHidden(); }

void TTextErrorF::closeEvent(QCloseEvent* event) {
    if (CloseAllowed) event->accept();
    else event->ignore();
}
