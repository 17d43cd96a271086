#include "platform/file_lock.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vx::os {
namespace {

// The two lock bytes lie far beyond the largest record file (1002 records of
// at most 9999 bytes) so that no reader that honours byte-range locks is ever
// kept from the data, and below 2 GiB for file systems with 32-bit offsets.
constexpr off_t WriterByte = 0x7FFFFF00;
constexpr off_t ReaderByte = WriterByte + 1;

LockKind lockKind = LockKind::Automatic;
bool openDescriptionLocksRefused = false;
FileFaultInjector faultInjector;
LockFaultInjector lockFaultInjector;

int injectedFault(bool writing, qint64 offset, qint64 length) {
    return faultInjector ? faultInjector(writing, offset, length) : 0;
}

std::string reason(int err) { return std::strerror(err); }

bool refusedByHolder(int err) { return err == EAGAIN || err == EACCES; }

// The file system cannot keep locks of this kind at all. Network file
// systems and FUSE shares without lock support answer with any of these.
bool lockKindUnsupported(int err) {
    return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS;
}

int setLock(int fd, int command, short type, off_t start, off_t length) {
    if (lockFaultInjector && type != F_UNLCK) {
        if (int err = lockFaultInjector(command == F_SETLK)) return err;
    }
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;  // required for open-file-description locks
    for (;;) {
        if (::fcntl(fd, command, &fl) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// --- classic record locks: one table per process --------------------------
// Classic locks belong to the process and the file, and closing any
// descriptor of the file drops all of them. So the table decides between
// this process's own openings and keeps every descriptor of a file open
// until the last opening of that file has gone.
struct ParkedDescriptor {
    int fd;
    bool writable;
};

struct ClassicEntry {
    int writers = 0;        // Writer openings (at most one)
    int soles = 0;          // Sole openings (at most one, and then nobody else)
    int lockedReaders = 0;  // Reader openings that hold the shared reader byte
    int users = 0;          // every opening of the file in this process
    std::vector<ParkedDescriptor> parked;  // descriptors of closed or refused openings
};
using FileKey = std::pair<dev_t, ino_t>;

std::mutex& classicMutex() {
    static std::mutex m;
    return m;
}
std::map<FileKey, ClassicEntry>& classicTable() {
    static std::map<FileKey, ClassicEntry> table;
    return table;
}

class PosixFile : public SharedFile {
public:
    PosixFile(std::string path, FileAccess access, int fd, bool classic, FileKey key, bool readerLocked,
              bool writable)
        : SharedFile(std::move(path), access), fd_(fd), classic_(classic), key_(key),
          readerLocked_(readerLocked), writable_(writable) {}

    ~PosixFile() override {
        if (!classic_) {
            ::close(fd_);  // ends the open-file-description lock with it
            return;
        }
        std::lock_guard<std::mutex> guard(classicMutex());
        auto& table = classicTable();
        auto it = table.find(key_);
        if (it == table.end()) {
            ::close(fd_);
            return;
        }
        ClassicEntry& e = it->second;
        switch (access()) {
        case FileAccess::Writer:
            if (--e.writers == 0) setLock(fd_, F_SETLK, F_UNLCK, WriterByte, 1);
            break;
        case FileAccess::Sole:
            --e.soles;
            setLock(fd_, F_SETLK, F_UNLCK, WriterByte, 2);
            break;
        case FileAccess::Reader:
            if (readerLocked_ && --e.lockedReaders == 0) setLock(fd_, F_SETLK, F_UNLCK, ReaderByte, 1);
            break;
        }
        if (--e.users > 0) {
            e.parked.push_back({fd_, writable_});
            return;
        }
        for (const ParkedDescriptor& p : e.parked) ::close(p.fd);
        ::close(fd_);
        table.erase(it);
    }

    qint64 readAt(qint64 offset, char* data, qint64 length) override {
        if (int err = injectedFault(false, offset, length)) {
            error_ = reason(err);
            return -1;
        }
        qint64 done = 0;
        while (done < length) {
            ssize_t n = ::pread(fd_, data + done, static_cast<size_t>(length - done), offset + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = reason(errno);
                return -1;
            }
            if (n == 0) break;  // end of file
            done += n;
        }
        return done;
    }

    bool writeAt(qint64 offset, const char* data, qint64 length) override {
        if (int err = injectedFault(true, offset, length)) {
            error_ = reason(err);
            return false;
        }
        qint64 done = 0;
        while (done < length) {
            ssize_t n = ::pwrite(fd_, data + done, static_cast<size_t>(length - done), offset + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = reason(errno);
                return false;
            }
            if (n == 0) {
                error_ = reason(ENOSPC);
                return false;
            }
            done += n;
        }
        return true;
    }

    qint64 size() override {
        struct stat st;
        if (::fstat(fd_, &st) != 0) {
            error_ = reason(errno);
            return -1;
        }
        return st.st_size;
    }

    bool resize(qint64 length) override {
        if (::ftruncate(fd_, length) == 0) return true;
        error_ = reason(errno);
        return false;
    }

    std::string lastError() const override { return error_; }

private:
    int fd_;
    bool classic_;
    FileKey key_;
    bool readerLocked_;
    bool writable_;
    std::string error_;
};

int openFlags(FileAccess access) {
    // The header check only reads, but refusing others needs a write lock,
    // which needs a descriptor open for writing.
    return (access == FileAccess::Reader ? O_RDONLY : O_RDWR) | O_CLOEXEC;
}

OpenResult failed(int err) {
    OpenResult r;
    r.outcome = OpenOutcome::Failed;
    r.error = reason(err);
    r.code = err;
    return r;
}

OpenResult notRegular() {
    OpenResult r;
    r.outcome = OpenOutcome::Failed;
    r.error = "it is not a regular file";
    r.code = EINVAL;
    return r;
}

// Only a regular file is opened: without O_NONBLOCK a named pipe in the
// file's place would hold the open (and the program or the teacher's tool)
// until something writes to it. Returns -1 with errno set, or -2 when the
// path names something other than a regular file.
int openRegular(const std::string& path, FileAccess access) {
    int fd;
    do {
        fd = ::open(path.c_str(), openFlags(access) | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -2;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A lock the file system cannot keep: Failed, and said to be so.
OpenResult lockFailed(int err) {
    OpenResult r = failed(err);
    r.locksUnsupported = lockKindUnsupported(err);
    return r;
}

OpenResult refused() {
    OpenResult r;
    r.outcome = OpenOutcome::Refused;
    r.error = "the file is in use";
    r.code = EAGAIN;
    return r;
}

OpenResult opened(std::unique_ptr<SharedFile> file) {
    OpenResult r;
    r.outcome = OpenOutcome::Opened;
    r.file = std::move(file);
    return r;
}

bool conflictsInProcess(const ClassicEntry& e, FileAccess access) {
    switch (access) {
    case FileAccess::Writer: return e.writers > 0 || e.soles > 0;
    case FileAccess::Sole: return e.users > 0;
    case FileAccess::Reader: return false;
    }
    return false;
}

// `given` is a descriptor already open on the file, or -1.
OpenResult openClassic(const std::string& path, FileAccess access, int given) {
    const bool writable = access != FileAccess::Reader;
    std::lock_guard<std::mutex> guard(classicMutex());
    auto& table = classicTable();
    int fd = given;
    struct stat st;
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::stat(path.c_str(), &st) != 0) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        return failed(err);
    }
    FileKey key(st.st_dev, st.st_ino);
    ClassicEntry* existing = nullptr;

    // Closing a descriptor of a file would drop the locks this process holds
    // on it, so while any opening of the file lives, descriptors that are not
    // needed any more are parked and reused by the next opening instead.
    auto giveBack = [&](OpenResult result) {
        if (fd >= 0) {
            if (existing) existing->parked.push_back({fd, writable});
            else ::close(fd);
        }
        return result;
    };

    for (;;) {
        auto found = table.find(key);
        existing = found == table.end() ? nullptr : &found->second;
        // This process's own openings are decided here, before any descriptor is touched.
        if (existing && conflictsInProcess(*existing, access)) return giveBack(refused());
        if (fd >= 0) break;
        if (existing) {
            auto& parked = existing->parked;
            for (auto it = parked.begin(); it != parked.end(); ++it) {
                if (writable && !it->writable) continue;
                fd = it->fd;
                parked.erase(it);
                break;
            }
            if (fd >= 0) break;
        }
        fd = openRegular(path, access);
        if (fd == -2) return notRegular();
        if (fd < 0) return failed(errno);
        if (::fstat(fd, &st) != 0) {
            int err = errno;
            return giveBack(failed(err));
        }
        FileKey opened(st.st_dev, st.st_ino);
        if (opened == key) break;
        key = opened;  // the path was replaced meanwhile: decide for the new file
    }

    bool readerLocked = false;
    switch (access) {
    case FileAccess::Writer: {
        int err = setLock(fd, F_SETLK, F_WRLCK, WriterByte, 1);
        if (err != 0) return giveBack(refusedByHolder(err) ? refused() : lockFailed(err));
        break;
    }
    case FileAccess::Sole: {
        int err = setLock(fd, F_SETLK, F_WRLCK, WriterByte, 2);
        if (err != 0) return giveBack(refusedByHolder(err) ? refused() : lockFailed(err));
        break;
    }
    case FileAccess::Reader:
        // A reader is never refused: while a header check holds the file it
        // simply reads without taking the shared byte.
        if (!(existing && existing->soles > 0)) {
            readerLocked = (existing && existing->lockedReaders > 0) ||
                           setLock(fd, F_SETLK, F_RDLCK, ReaderByte, 1) == 0;
        }
        break;
    }
    ClassicEntry& e = table[key];
    ++e.users;
    if (access == FileAccess::Writer) ++e.writers;
    if (access == FileAccess::Sole) ++e.soles;
    if (readerLocked) ++e.lockedReaders;
    return opened(std::make_unique<PosixFile>(path, access, fd, true, key, readerLocked, writable));
}

}  // namespace

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

CreateOutcome createExclusively(const std::string& path, const std::string& bytes, std::string* error) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST) return CreateOutcome::Exists;
        if (error) *error = reason(errno);
        return CreateOutcome::Failed;
    }
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (ok) return CreateOutcome::Created;
    ::unlink(path.c_str());
    if (error) *error = reason(err);
    return CreateOutcome::Failed;
}

}  // namespace

CreateOutcome createFileWhole(const std::string& path, const std::string& bytes, std::string* error) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string temp = dir + ".vexum-new-XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) return createExclusively(path, bytes, error);
    // mkstemp makes the file private; the record file is every student's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErr = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        if (error) *error = reason(writeErr);
        return CreateOutcome::Failed;
    }
    const int linked = ::link(temp.c_str(), path.c_str());
    const int linkErr = errno;
    ::unlink(temp.c_str());
    if (linked == 0) return CreateOutcome::Created;
    if (linkErr == EEXIST) return CreateOutcome::Exists;
    // Shares without hard links (some SMB and FAT mounts).
    if (linkErr == EPERM || linkErr == EOPNOTSUPP || linkErr == ENOSYS || linkErr == EXDEV || linkErr == EMLINK)
        return createExclusively(path, bytes, error);
    if (error) *error = reason(linkErr);
    return CreateOutcome::Failed;
}

namespace {

class PosixByteLock : public ByteLock {
public:
    explicit PosixByteLock(int fd) : fd_(fd) {}
    ~PosixByteLock() override { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

ByteLockResult lockByte(const std::string& path, qint64 index) {
    ByteLockResult r;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        r.error = reason(errno);
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.error = "not a regular file";
        return r;
    }
    // Open-file-description locks first; the classic kind where the file
    // system has no other (one lock file per process, so closing it is the
    // only release and no other descriptor of it is ever opened here).
    int err = lockKind == LockKind::ClassicOnly ? EINVAL : setLock(fd, F_OFD_SETLK, F_WRLCK, off_t(index), 1);
    if (err != 0 && lockKindUnsupported(err)) err = setLock(fd, F_SETLK, F_WRLCK, off_t(index), 1);
    if (err == 0) {
        r.outcome = ByteLockOutcome::Locked;
        r.lock = std::make_unique<PosixByteLock>(fd);
        return r;
    }
    ::close(fd);
    r.outcome = refusedByHolder(err) ? ByteLockOutcome::HeldElsewhere : ByteLockOutcome::Unavailable;
    r.error = reason(err);
    return r;
}

void setLockKind(LockKind kind) {
    lockKind = kind;
    if (kind == LockKind::Automatic) openDescriptionLocksRefused = false;
}

void setLockFaultInjector(LockFaultInjector injector) { lockFaultInjector = std::move(injector); }

void setFileFaultInjector(FileFaultInjector injector) { faultInjector = std::move(injector); }

OpenResult openSharedFile(const std::string& path, FileAccess access) {
    if (lockKind == LockKind::ClassicOnly || openDescriptionLocksRefused) return openClassic(path, access, -1);
    const int fd = openRegular(path, access);
    if (fd == -2) return notRegular();
    if (fd < 0) return failed(errno);

    int err = 0;
    bool readerLocked = false;
    switch (access) {
    case FileAccess::Writer:
        err = setLock(fd, F_OFD_SETLK, F_WRLCK, WriterByte, 1);
        break;
    case FileAccess::Sole:
        err = setLock(fd, F_OFD_SETLK, F_WRLCK, WriterByte, 2);
        break;
    case FileAccess::Reader:
        err = setLock(fd, F_OFD_SETLK, F_RDLCK, ReaderByte, 1);
        readerLocked = err == 0;
        if (refusedByHolder(err)) err = 0;  // readers are never refused
        break;
    }
    if (err != 0 && lockKindUnsupported(err)) {
        openDescriptionLocksRefused = true;  // the file system will not change its mind
        return openClassic(path, access, fd);
    }
    if (err != 0) {
        ::close(fd);
        return refusedByHolder(err) ? refused() : lockFailed(err);
    }
    return opened(std::make_unique<PosixFile>(path, access, fd, false, FileKey(), readerLocked,
                                              access != FileAccess::Reader));
}

}  // namespace vx::os
