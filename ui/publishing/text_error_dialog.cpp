/*
 * Shows steps for importing a file in a window that stays on top, and remembers which button was
 * pressed. A press does not close the window: it hides the button and sets CloseAllowed.
 * okPressed() and cancelPressed() read the answer from the hidden buttons, and closeEvent()
 * refuses to close until one has been pressed.
 */
#include "ui/publishing/text_error_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

TextErrorDialog::TextErrorDialog(QWidget* parent)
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
    connect(BitBtn1, &QPushButton::clicked, this, &TextErrorDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TextErrorDialog::BitBtn2Click);
    // The designed 114 pixels held the steps in the designed small type; in
    // the fonts at hand the fourth step fell below a scroll bar. The window
    // grows to show every step.
    const int margins = 2 * Memo1->frameWidth() + 2 * int(Memo1->document()->documentMargin());
    // Room for a scroll bar is kept aside, so the wrapping measured here is
    // never narrower than the one shown.
    const int textWidth = 308 - margins - Memo1->verticalScrollBar()->sizeHint().width();
    const QFontMetrics metrics(Memo1->font());
    int textHeight = 0;
    for (const QString& line : Memo1->toPlainText().split('\n')) {
        // The text ends with a line break, so the split gives an empty last line. It is measured
        // as a space, because the editor shows it as a line too.
        const QString shown = line.isEmpty() ? QStringLiteral(" ") : line;
        // The rectangle is far taller than the text, so only the width decides the wrapping.
        const int wrapped = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, shown).height();
        textHeight += std::max(wrapped, metrics.lineSpacing());
    }
    // 41 is the button panel and 4 is spare. With text 90 high and margins of 10 the window is 90
    // + 10 + 4 + 41 = 145; with text 50 high the sum is 105, so 114 is kept.
    const int height = std::max(114, textHeight + margins + 4 + 41);
    setFixedSize(308, height);
    Memo1->setGeometry(0, 0, 308, height - 41);
    Panel1->setGeometry(0, height - 41, 308, 41);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(154, height / 2));
    BitBtn1->setFocus();
}

void TextErrorDialog::BitBtn1Click() {
    CloseAllowed = true;
    BitBtn1->hide();
}

void TextErrorDialog::BitBtn2Click() {
    CloseAllowed = true;
    BitBtn2->hide();
}

// isHidden() tells only of the button's own hiding. isVisible() would also be false while the
// whole window is not shown.
bool TextErrorDialog::okPressed() const { return BitBtn1->isHidden(); }
bool TextErrorDialog::cancelPressed() const { return BitBtn2->isHidden(); }

void TextErrorDialog::closeEvent(QCloseEvent* event) {
    // An ignored close leaves the window open, so delete-on-close does not destroy it before there
    // is an answer.
    if (CloseAllowed) event->accept();
    else event->ignore();
}
