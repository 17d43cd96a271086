#include "ui/screens/instruction_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <climits>

// The box's text area: an answer is one paragraph of plain text, kept to
// its length limit however it arrives.

InstructionText::InstructionText(QWidget* parent) : QTextEdit(parent) {}

int InstructionText::room() const {
    if (maxLength_ <= 0) return INT_MAX;
    const int length = document()->characterCount() - 1;  // without the closing separator
    const int selected = textCursor().selectedText().size();
    return qMax(0, maxLength_ - length + selected);
}

void InstructionText::keyPressEvent(QKeyEvent* event) {
    // Typing beyond the limit is refused; keys without text (arrows,
    // deletion) always pass.
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (!isReadOnly() && printable && typed.size() > room()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void InstructionText::inputMethodEvent(QInputMethodEvent* event) {
    if (!isReadOnly() && event->commitString().size() > room()) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(room()), event->replacementStart(),
                            event->replacementLength());
        QTextEdit::inputMethodEvent(&cut);
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

bool InstructionText::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void InstructionText::insertFromMimeData(const QMimeData* source) {
    // An answer is one paragraph of plain text: pasted line breaks become
    // blanks, and what does not fit is dropped.
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    textCursor().insertText(text.left(room()));
    ensureCursorVisible();
}
