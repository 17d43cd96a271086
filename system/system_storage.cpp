/*
 * Carries out core's storage operations by passing them to platform functions and translating
 * arguments and outcomes between the two sets of types. Opened files and byte locks come back as
 * objects that own the platform's resource, so their lifetime decides how long it is held.
 * Failures are reported through return values and error fields, except in replaceWhole, which
 * throws.
 */
#include "system/system_storage.h"

#include <QDir>
#include <cerrno>
#include <cstdio>

#include "core/error.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "platform/wait.h"

namespace vx {
namespace {

// Owns the stream it is given and closes it when destroyed. Each read seeks first, so calls do not
// depend on where an earlier one left the position.
class SystemInputFile : public InputFile {
public:
    // The stream must be open and not yet read, because setvbuf has to come before any other
    // operation on it.
    explicit SystemInputFile(std::FILE* f) : f_(f) {
        // Unbuffered: a course file is read in one or a few large reads.
        std::setvbuf(f_, nullptr, _IONBF, 0);
    }
    ~SystemInputFile() override { std::fclose(f_); }
    // A copy would close the same stream a second time.
    SystemInputFile(const SystemInputFile&) = delete;
    SystemInputFile& operator=(const SystemInputFile&) = delete;

    // Returns the number of bytes read, which is smaller near the end: asking for 5 bytes at
    // offset 8 of a 10-byte file gives 2. A length of 0 or less gives 0, and -1 means failure.
    qint64 readAt(qint64 offset, char* data, qint64 length) override {
        // Cleared so that a failure does not record an errno value left by some earlier call.
        errno = 0;
        if (std::fseek(f_, long(offset), SEEK_SET) != 0) return failed();
        const std::size_t n = length > 0 ? std::fread(data, 1, std::size_t(length), f_) : 0;
        // A short count alone may just be the end of the file; only the error flag tells a failed
        // read. The flag is cleared because it would otherwise make the next read look failed too.
        if (std::ferror(f_)) {
            std::clearerr(f_);
            return failed();
        }
        return qint64(n);
    }
    // Moves the stream's position to the end, which does not disturb readAt.
    qint64 size() override {
        errno = 0;
        if (std::fseek(f_, 0, SEEK_END) != 0) return failed();
        const long length = std::ftell(f_);
        return length < 0 ? failed() : qint64(length);
    }
    int error() const override { return error_; }
    int handle() const override { return fileno(f_); }

private:
    // Keeps errno for error() and supplies the -1 that callers return. A later success does not
    // reset the stored value, so error() has meaning only right after a failure.
    qint64 failed() {
        error_ = errno;
        return -1;
    }
    std::FILE* f_;
    int error_ = 0;
};

// The platform's opening of a shared file, seen through core's interface.
class SystemSharedFile : public SharedFile {
public:
    // The base class is initialised before file_, so the path is read while the pointer still
    // holds the file. The file must not be null.
    SystemSharedFile(std::unique_ptr<os::SharedFile> file, FileAccess access)
        : SharedFile(file->path(), access), file_(std::move(file)) {}
    qint64 readAt(qint64 offset, char* data, qint64 length) override { return file_->readAt(offset, data, length); }
    bool writeAt(qint64 offset, const char* data, qint64 length) override {
        return file_->writeAt(offset, data, length);
    }
    qint64 size() override { return file_->size(); }
    bool resize(qint64 length) override { return file_->resize(length); }
    std::string lastError() const override { return file_->lastError(); }

private:
    std::unique_ptr<os::SharedFile> file_;
};

// Offers no operations of its own: it keeps the platform's lock object alive until the caller
// drops it.
class SystemByteLock : public ByteLock {
public:
    explicit SystemByteLock(std::unique_ptr<os::ByteLock> lock) : lock_(std::move(lock)) {}

private:
    std::unique_ptr<os::ByteLock> lock_;
};

// A value without its own case becomes Reader.
os::FileAccess toSystem(FileAccess access) {
    switch (access) {
    case FileAccess::Writer: return os::FileAccess::Writer;
    case FileAccess::Sole: return os::FileAccess::Sole;
    case FileAccess::Reader: break;
    }
    return os::FileAccess::Reader;
}

// An outcome that is not recognised counts as Failed, so it cannot pass for an opened file.
OpenOutcome fromSystem(os::OpenOutcome outcome) {
    switch (outcome) {
    case os::OpenOutcome::Opened: return OpenOutcome::Opened;
    case os::OpenOutcome::Refused: return OpenOutcome::Refused;
    case os::OpenOutcome::Failed: break;
    }
    return OpenOutcome::Failed;
}

// As with opening, anything not recognised becomes Unavailable and not Locked.
ByteLockOutcome fromSystem(os::ByteLockOutcome outcome) {
    switch (outcome) {
    case os::ByteLockOutcome::Locked: return ByteLockOutcome::Locked;
    case os::ByteLockOutcome::HeldElsewhere: return ByteLockOutcome::HeldElsewhere;
    case os::ByteLockOutcome::Unavailable: break;
    }
    return ByteLockOutcome::Unavailable;
}

}  // namespace

std::unique_ptr<InputFile> SystemStorage::openInput(const std::string& path, int& error) const {
    std::FILE* f = openRegularFile(path, error);
    if (!f) return nullptr;
    // From here the returned object owns the stream and will close it.
    return std::make_unique<SystemInputFile>(f);
}

bool SystemStorage::readWhole(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                              qint64 readAtMost) const {
    return readRegularFile(path, bytes, error, limit, readAtMost);
}

// Has no result to test: a failed save arrives as a VxError carrying the platform's message.
void SystemStorage::replaceWhole(const std::string& path, const QByteArray& bytes) const {
    std::string error;
    if (!saveFileWhole(path, bytes, error)) throw VxError(error);
}

bool SystemStorage::entryExists(const std::string& path) const { return fileEntryExists(path); }

bool SystemStorage::staysInside(const std::string& path, const std::string& folder) const {
    // The qualifier is needed: without it the name would mean this method, which would call itself
    // without end.
    return vx::staysInside(path, folder);
}

// mkpath also creates missing parent folders, and succeeds if the path already exists as a folder.
bool SystemStorage::makeFolders(const std::string& path) const { return QDir().mkpath(pathText(path)); }

OpenResult SystemStorage::openShared(const std::string& path, FileAccess access) const {
    os::OpenResult opened = os::openSharedFile(path, toSystem(access));
    OpenResult r;
    r.outcome = fromSystem(opened.outcome);
    // Without a file r.file stays null, and the outcome, message and code below tell the caller
    // why.
    if (opened.file) r.file = std::make_unique<SystemSharedFile>(std::move(opened.file), access);
    r.error = std::move(opened.error);
    r.code = opened.code;
    r.locksUnsupported = opened.locksUnsupported;
    return r;
}

ByteLockResult SystemStorage::lockByte(const std::string& path, qint64 index) const {
    os::ByteLockResult taken = os::lockByte(path, index);
    ByteLockResult r;
    r.outcome = fromSystem(taken.outcome);
    // The caller must keep r.lock for as long as it needs the byte; without a lock the pointer
    // stays null.
    if (taken.lock) r.lock = std::make_unique<SystemByteLock>(std::move(taken.lock));
    r.error = std::move(taken.error);
    return r;
}

// False means the program is ending, so a caller that pauses between attempts should give up.
bool SystemStorage::pause(int ms) const { return pauseEvents(ms) != WaitEnd::Terminating; }

const SystemStorage& systemStorage() {
    static const SystemStorage storage;
    return storage;
}

}  // namespace vx
