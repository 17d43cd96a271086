/*
 * Carries out core's storage calls on the real file system through the platform helpers and Qt,
 * and turns their results into core's types. An opened file or held byte is handed out as an
 * object that owns it, so destroying the object closes or releases it. For shared files and byte
 * locks, only a Taken hold yields such an object; the other holds become an outcome with a
 * message. Replacing a whole file reports failure by throwing VxError, while the other calls
 * report it in what they return.
 */
#include "system/system_storage.h"

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "platform/wait.h"

namespace vx {
namespace {

// Owns the stream it is given. Copying is deleted because two copies would close the same FILE
// twice.
class SystemInputFile : public InputFile {
public:
    explicit SystemInputFile(std::FILE* f) : f_(f) {
        // Unbuffered: a course file is read in one or a few large reads.
        std::setvbuf(f_, nullptr, _IONBF, 0);
    }
    ~SystemInputFile() override { std::fclose(f_); }
    SystemInputFile(const SystemInputFile&) = delete;
    SystemInputFile& operator=(const SystemInputFile&) = delete;

    // Seeks before each read, so a call does not depend on where an earlier read or size() left
    // the position. A short count means the file ended: 100 bytes asked for at offset 90 of a
    // 120-byte file give 30.
    qint64 readAt(qint64 offset, char* data, qint64 length) override {
        // Cleared first so that failed() cannot store a value left over from an earlier call.
        errno = 0;
        if (std::fseek(f_, long(offset), SEEK_SET) != 0) return failed();
        const std::size_t n = length > 0 ? std::fread(data, 1, std::size_t(length), f_) : 0;
        // fread gives a short count both at the end of the file and on an error; ferror tells them
        // apart. The error flag stays set until cleared, and would make later good reads look
        // failed.
        if (std::ferror(f_)) {
            std::clearerr(f_);
            return failed();
        }
        return qint64(n);
    }
    qint64 size() override {
        errno = 0;
        if (std::fseek(f_, 0, SEEK_END) != 0) return failed();
        const long length = std::ftell(f_);
        return length < 0 ? failed() : qint64(length);
    }
    int error() const override { return error_; }
    int handle() const override { return fileno(f_); }

private:
    qint64 failed() {
        error_ = errno;
        return -1;
    }
    std::FILE* f_;
    int error_ = 0;
};

// An opening of a shared file under the platform's locks.
class SystemSharedFile : public SharedFile {
public:
    SystemSharedFile(std::string path, FileAccess access, const os::SharedOpening& opening)
        : SharedFile(std::move(path), access), opening_(opening) {}
    ~SystemSharedFile() override { os::closeShared(opening_); }

    qint64 readAt(qint64 offset, char* data, qint64 length) override {
        qint64 done = 0;
        return failed(os::readAt(opening_.fd, offset, data, length, done)) ? -1 : done;
    }
    bool writeAt(qint64 offset, const char* data, qint64 length) override {
        return !failed(os::writeAt(opening_.fd, offset, data, length));
    }
    qint64 size() override {
        qint64 bytes = 0;
        return failed(os::sizeOf(opening_.fd, bytes)) ? -1 : bytes;
    }
    bool resize(qint64 length) override { return !failed(os::resizeTo(opening_.fd, length)); }
    std::string lastError() const override { return error_; }

private:
    // The os calls return 0 or an errno value. A success leaves the old text in place, so
    // lastError() tells something only right after a call that failed.
    bool failed(int err) {
        if (err == 0) return false;
        error_ = std::strerror(err);
        return true;
    }
    os::SharedOpening opening_;
    std::string error_;
};

// The lock lasts as long as this object, which closes the descriptor when destroyed.
class SystemByteLock : public ByteLock {
public:
    explicit SystemByteLock(int fd) : fd_(fd) {}
    ~SystemByteLock() override { os::closeLock(fd_); }

private:
    int fd_;
};

// Reader leaves the switch for the return below it, so a value matching no case also gets the
// Reader mode.
os::LockMode lockMode(FileAccess access) {
    switch (access) {
    case FileAccess::Writer: return os::LockMode::Writer;
    case FileAccess::Sole: return os::LockMode::Sole;
    case FileAccess::Reader: break;
    }
    return os::LockMode::Reader;
}

}  // namespace

std::unique_ptr<InputFile> SystemStorage::openInput(const std::string& path, int& error) const {
    std::FILE* f = openRegularFile(path, error);
    if (!f) return nullptr;
    return std::make_unique<SystemInputFile>(f);
}

bool SystemStorage::readWhole(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                              qint64 readAtMost) const {
    return readRegularFile(path, bytes, error, limit, readAtMost);
}

void SystemStorage::replaceWhole(const std::string& path, const QByteArray& bytes) const {
    std::string error;
    // The one failure here that is thrown, so a normal return means the save was reported good.
    if (!saveFileWhole(path, bytes, error)) throw VxError(error);
}

bool SystemStorage::entryExists(const std::string& path) const { return fileEntryExists(path); }

bool SystemStorage::staysInside(const std::string& path, const std::string& folder) const {
    // The vx:: prefix is needed: the bare name would find this member function and call it without
    // end.
    return vx::staysInside(path, folder);
}

// mkpath also creates missing parents, and succeeds when the folder is already there.
bool SystemStorage::makeFolders(const std::string& path) const { return QDir().mkpath(pathText(path)); }

OpenResult SystemStorage::openShared(const std::string& path, FileAccess access) const {
    os::SharedOpening opening;
    int err = 0;
    const os::Hold hold = os::openShared(path, lockMode(access), opening, err);
    OpenResult r;
    switch (hold) {
    case os::Hold::Taken:
        r.outcome = OpenOutcome::Opened;
        r.file = std::make_unique<SystemSharedFile>(path, access, opening);
        return r;
    case os::Hold::Refused:
        // Refused is kept apart from Failed so that a caller can tell a file in use from one that
        // cannot be opened.
        r.outcome = OpenOutcome::Refused;
        r.error = "the file is in use";
        r.code = EAGAIN;
        return r;
    case os::Hold::NotRegular:
        r.error = "it is not a regular file";
        break;
    case os::Hold::LocksUnsupported:
        r.locksUnsupported = true;
        r.error = std::strerror(err);
        break;
    case os::Hold::Failed:
        r.error = std::strerror(err);
        break;
    }
    // Reached by the three cases that break. Missing lock support is thus also a Failed outcome,
    // told apart by its flag.
    r.outcome = OpenOutcome::Failed;
    r.code = err;
    return r;
}

ByteLockResult SystemStorage::lockByte(const std::string& path, qint64 index) const {
    int fd = -1;
    int err = 0;
    const os::Hold hold = os::lockByte(path, index, fd, err);
    ByteLockResult r;
    if (hold == os::Hold::Taken) {
        r.outcome = ByteLockOutcome::Locked;
        r.lock = std::make_unique<SystemByteLock>(fd);
        return r;
    }
    // Only Refused means that another holder has the byte; the remaining holds all count as no
    // lock to be had.
    r.outcome = hold == os::Hold::Refused ? ByteLockOutcome::HeldElsewhere : ByteLockOutcome::Unavailable;
    r.error = hold == os::Hold::NotRegular ? "not a regular file" : std::strerror(err);
    return r;
}

// False means the wait ended because the program is terminating, so a caller that retries can
// stop.
bool SystemStorage::pause(int ms) const { return pauseEvents(ms) != WaitEnd::Terminating; }

const SystemStorage& systemStorage() {
    static const SystemStorage storage;
    return storage;
}

}  // namespace vx
