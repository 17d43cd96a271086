#pragma once
// The saved paragraph: where it goes by default and the bytes it holds.
#include <QByteArray>
#include <string>

namespace vx {

// Folder part of the record location + the student's file stem (see
// studentFileStem: unique per name and class code, plain ASCII) + "." +
// extension, so the file always lands in that folder.
std::string paragraphFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode,
                              const std::string& extension);

// Plain single-byte text with CR LF line ends and one line break at the end,
// whatever the file's extension.
QByteArray paragraphFileBytes(const std::string& text);

}  // namespace vx
