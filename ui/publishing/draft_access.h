#pragma once
// What the publishing menu and the printout read from the rest of the lesson:
// the draft box's text, display lines and font, the game window's caption, and
// the student's record fields.
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>

class QTextEdit;
class QPlainTextEdit;

namespace vx::draftaccess {

// The draft's whole text, its lines joined by '\n'.
QString plainText();
// The draft as the box shows it: one entry per wrapped line on screen, an
// empty last line left out.
QStringList displayLines();
QFont font();
QString lessonTitle();

std::string studentName();
std::string classCode();
std::string paragraphPath();  // the "WP" field
void setParagraphPath(const std::string& path);

// The wrapped lines a text area shows, as laid out at its current width.
QStringList displayLinesOf(const QTextEdit* edit);
QStringList displayLinesOf(const QPlainTextEdit* edit);

}  // namespace vx::draftaccess
