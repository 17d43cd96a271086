#pragma once
// The one way the program replaces a file as a whole (hold files, Game.ini,
// Talorin.ini, saved paragraphs): the bytes go to a new temporary file beside
// the target, every write and the flush to the disk are checked, and only
// then is it renamed over the target. A crash, a full disk or a refused
// permission leaves the previous file whole. The rename replaces whatever
// entry stood at the path: a symbolic link planted there is replaced, never
// followed to a file elsewhere.
#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

namespace vx {

enum class WriteStep { Open, Write, Commit };

// Writes `bytes` to `path` (the file system's own bytes). False when any step
// fails, with `error` set to "Unable to write to <path>: " and the reason.
[[nodiscard]] bool saveFileWhole(const std::string& path, const QByteArray& bytes, std::string& error);
[[nodiscard]] bool saveFileWhole(const QString& path, const QByteArray& bytes, std::string& error);

// Tests inject faults here: the injector is asked before each step and returns
// 0 to let it run or an errno value (ENOSPC, EIO, EACCES) to make it fail.
using WriteFaultInjector = std::function<int(WriteStep step, const QString& path)>;
void setWriteFaultInjector(WriteFaultInjector injector);

}  // namespace vx
