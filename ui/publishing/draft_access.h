#pragma once
// What the publishing menu and the printout read from the rest of the lesson:
// the draft box's text, display lines and font, the game window's caption
// (from the session's screens), and the student's record fields (from its
// record store).
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>

class QTextEdit;
class QPlainTextEdit;

namespace vx {
class RecordStore;
struct Screens;
}  // namespace vx

namespace vx::draftaccess {

// The draft's whole text, its lines joined by '\n'.
QString plainText(const Screens& screens);
// The draft as the box shows it: one entry per wrapped line on screen, an
// empty last line left out.
QStringList displayLines(const Screens& screens);
QFont font(const Screens& screens);
QString lessonTitle(const Screens& screens);

std::string studentName(const RecordStore& records);
std::string classCode(const RecordStore& records);
std::string paragraphPath(const RecordStore& records);  // the "WP" field
void setParagraphPath(RecordStore& records, const std::string& path);

// The wrapped lines a text area shows, as laid out at its current width.
QStringList displayLinesOf(const QTextEdit* edit);
QStringList displayLinesOf(const QPlainTextEdit* edit);

}  // namespace vx::draftaccess
