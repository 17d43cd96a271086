#pragma once
// The desktop's own choice of program for a file, from its MIME database:
// the type a file's name or content gives, the program set for that type, and
// the command line of that program's desktop entry.
#include <QString>
#include <QStringList>
#include <optional>

namespace vx {

// The command that opens `filePath` in the program the desktop names for the
// type of the file's extension ("DOC": a word-processor document), whatever
// the file holds. nullopt when the extension has no type, the type no
// program, or the program's entry cannot be used here (it runs in a
// terminal, or its command line cannot be read).
std::optional<QStringList> desktopCommandFor(const QString& filePath);

// Whether the desktop's opener would find a program for the file: the two
// questions it asks itself, the file's type and the program set for it.
bool desktopHasOpenerFor(const QString& filePath);

// The command line of a desktop entry's "Exec" value for one file: its field
// codes filled in (%f %F %u %U the file, %c the name, %% a percent sign; the
// others dropped) and the file added when no code asks for it. nullopt for a
// value that cannot be split into words.
std::optional<QStringList> desktopEntryCommand(const QString& exec, const QString& name, const QString& filePath);

}  // namespace vx
