#pragma once
// The saved paragraph: where it goes by default and the bytes it holds.
#include <QByteArray>
#include <string>

namespace vx {

// Directory part of the record location (up to and including its last path
// separator) + name + class code + "." + extension. Name and class code keep
// their blanks and punctuation, but path separators and characters no file
// name may hold become "_", so the file always lands in that directory.
std::string paragraphFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode,
                              const std::string& extension);

// Plain single-byte text with CR LF line ends and one line break at the end,
// whatever the file's extension.
QByteArray paragraphFileBytes(const std::string& text);

}  // namespace vx
