#pragma once
// Files that lie where students, other programs or a share can put anything:
// paths as the file system's own bytes, and reads that never block.
//
// A path is kept as the bytes the file system gave (std::string) and becomes
// a QString only to be shown or handed to Qt, through pathText and pathBytes.
// Record fields and course texts are single-byte text (core/text.h);
// a path is not, and the two conversions are never mixed.
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <string>

namespace vx {

QString pathText(const std::string& path);
std::string pathBytes(const QString& path);

// Reads the whole of the regular file at `path`. A named pipe, a device or a
// directory is refused at once with a clear reason instead of being opened
// for a wait that may never end; so is a file longer than `limit` bytes
// (no limit when negative). With `readAtMost` not negative, only the first
// that many bytes are read. Returns false with the reason in `error`.
bool readRegularFile(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit = -1,
                     qint64 readAtMost = -1);

// Opens the regular file at `path` for reading as a stdio stream, without
// ever waiting on the open; null with the system's error number in `error`
// (EISDIR for a folder, EINVAL for a pipe, device or socket).
std::FILE* openRegularFile(const std::string& path, int& error);

// Whether `path`, with every symbolic link on the way followed, names an
// entry inside the folder `folder` (itself resolved the same way). A path
// that does not exist counts by its folder.
bool staysInside(const std::string& path, const std::string& folder);

// Whether anything (a file, a folder, a link) stands at `path`.
bool fileEntryExists(const std::string& path);

// Whether the entry at `path` is a symbolic link whose target lies outside
// `folder`.
bool leadsOutside(const std::string& path, const std::string& folder);

}  // namespace vx
