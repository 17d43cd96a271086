#include "ui/publishing/draft_access.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "core/record_file.h"
#include "core/text.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

namespace vx::draftaccess {

QStringList displayLinesOf(const QTextEdit* edit) { return documentLines(edit->document()); }
QStringList displayLinesOf(const QPlainTextEdit* edit) { return documentLines(edit->document()); }

QString plainText(const Screens& screens) {
    InstructionBox* box = screens.DraftBox;
    return box ? box->Memo->toPlainText() : QString();
}

QStringList displayLines(const Screens& screens) {
    InstructionBox* box = screens.DraftBox;
    return box ? box->displayLines() : QStringList();
}

QFont font(const Screens& screens) {
    InstructionBox* box = screens.DraftBox;
    if (!box) return QFont(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    // The box sizes its type in screen pixels, and a printer's pixels are
    // tiny: the printout takes the same type by its size in points.
    QFont f = box->Memo->font();
    f.setPointSize(box->fontPoints());
    // A screen font of a few pixel sizes keeps those sizes on paper, a
    // point or two high: print in a face that scales, of the same kind.
    if (QFontDatabase::isSmoothlyScalable(QFontInfo(f).family())) return f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The lines were broken for the screen's face; where the printed face
    // runs wider, it is set a little smaller, so the block is as wide on
    // paper as on the screen and stays within the page.
    const QFontMetricsF screen(box->Memo->font());
    const QFontMetricsF paper(f);
    qreal screenWidth = 0, paperWidth = 0;
    for (const QString& line : box->displayLines()) {
        screenWidth = std::max(screenWidth, screen.horizontalAdvance(line));
        paperWidth = std::max(paperWidth, paper.horizontalAdvance(line));
    }
    if (paperWidth > screenWidth && screenWidth > 0) f.setPointSizeF(f.pointSizeF() * screenWidth / paperWidth);
    return f;
}

QString lessonTitle(const Screens& screens) { return screens.GameF ? screens.GameF->windowTitle() : QString(); }

std::string studentName(const RecordStore& records) { return records.record().name; }
std::string classCode(const RecordStore& records) { return records.record().classCode; }
std::string paragraphPath(const RecordStore& records) { return records.record().paragraphFile; }
void setParagraphPath(RecordStore& records, const std::string& path) { records.record().paragraphFile = path; }

}  // namespace vx::draftaccess
