/*
 * Writes the paragraphs and runs of an RtfDocument into a Qt text document, either at a cursor or
 * in place of all the document held.
 */
#include "ui/screens/rtf_view.h"

#include <QTextCharFormat>
#include <QTextDocument>

#include "core/text.h"

namespace vx {

void insertRtf(QTextCursor& cursor, const RtfDocument& document) {
    // Taken once, before anything is inserted, so that one run's bold or size does not carry over
    // into the next.
    const QTextCharFormat base = cursor.charFormat();
    bool first = true;
    for (const RtfParagraph& paragraph : document.paragraphs) {
        if (!first) cursor.insertBlock();
        first = false;
        for (const RtfRun& run : paragraph.runs) {
            QTextCharFormat format = base;
            if (run.bold) format.setFontWeight(QFont::Bold);
            if (run.italic) format.setFontItalic(true);
            if (run.underline) format.setFontUnderline(true);
            // Sizes are in half points: 25 gives 12.5 points, and 0 keeps the cursor's own size.
            if (run.halfPoints > 0) format.setFontPointSize(run.halfPoints / 2.0);
            QString text = toQt(run.text);
            // A line break inside a paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, format);
        }
    }
}

void setRtfDocument(QTextDocument* target, const RtfDocument& document) {
    target->clear();
    QTextCursor cursor(target);
    insertRtf(cursor, document);
}

}  // namespace vx
