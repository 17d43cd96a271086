#pragma once
// The one way the program replaces a file as a whole (hold files, Game.ini,
// Talorin.ini, saved paragraphs): the bytes go to a temporary file beside the
// target, which is renamed over it only when everything was written. A crash,
// a full disk or a refused permission leaves the previous file whole.
#include <QByteArray>
#include <QString>
#include <functional>

namespace vx {

enum class WriteStep { Open, Write, Commit };

// Writes `bytes` to `path`. Throws VxError with the message
// "Unable to write to <path>" followed by the reason when any step fails.
void saveFileWhole(const QString& path, const QByteArray& bytes);

// Tests inject faults here: the injector is asked before each step and returns
// 0 to let it run or an errno value (ENOSPC, EIO, EACCES) to make it fail.
using WriteFaultInjector = std::function<int(WriteStep step, const QString& path)>;
void setWriteFaultInjector(WriteFaultInjector injector);

}  // namespace vx
