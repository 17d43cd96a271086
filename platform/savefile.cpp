/*
 * Replaces a file through QSaveFile in three steps, open, write and commit, and turns a failure in
 * any of them into a VxError. Before each step check() asks the injector, one static function
 * shared by all calls, whether that step should fail. The target keeps its old content until
 * commit() renames the new file over it.
 */
#include "platform/savefile.h"

#include <QSaveFile>
#include <cstring>

#include "platform/error.h"

namespace vx {
namespace {

WriteFaultInjector& injector() {
    static WriteFaultInjector f;
    return f;
}

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw VxError(("Unable to write to " + path + (reason.isEmpty() ? QString() : ": " + reason))
                      .toLocal8Bit()
                      .toStdString());
}

void check(WriteStep step, const QString& path, QSaveFile& file) {
    if (!injector()) return;
    if (const int err = injector()(step, path)) {
        file.cancelWriting();
        fail(path, QString::fromLocal8Bit(std::strerror(err)));
    }
}

}  // namespace

void setWriteFaultInjector(WriteFaultInjector f) { injector() = std::move(f); }

void saveFileWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    check(WriteStep::Open, path, file);
    if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString());
    check(WriteStep::Write, path, file);
    if (file.write(bytes) != bytes.size()) {
        // Copied first, because cancelWriting() puts its own message into errorString().
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    check(WriteStep::Commit, path, file);
    if (!file.commit()) fail(path, file.errorString());
}

}  // namespace vx
