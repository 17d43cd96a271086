#include "platform/file_lock.h"

#include "platform/fd_write.h"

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

bool writable(LockMode mode) { return mode != LockMode::Reader; }

int openFlags(LockMode mode) {
    // The header check only reads, but refusing others needs a write lock,
    // which needs a descriptor open for writing.
    return (writable(mode) ? O_RDWR : O_RDONLY) | O_CLOEXEC;
}

// Only a regular file is opened: without O_NONBLOCK a named pipe in the
// file's place would hold the open (and the program or the teacher's tool)
// until something writes to it. Returns -1 with errno set, or -2 when the
// path names something other than a regular file.
int openRegular(const std::string& path, LockMode mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), openFlags(mode) | O_NONBLOCK | O_NOCTTY);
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

// What a failed open of the file says.
Hold openFailed(int fd, int& error) {
    if (fd == -2) {
        error = EINVAL;
        return Hold::NotRegular;
    }
    error = errno;
    return Hold::Failed;
}

Hold failed(int err, int& error) {
    error = err;
    return Hold::Failed;
}

// What a refused lock call says: another's hold, a file system without such
// locks, or some other failure.
Hold lockRefusal(int err, int& error) {
    error = err;
    if (refusedByHolder(err)) return Hold::Refused;
    return lockKindUnsupported(err) ? Hold::LocksUnsupported : Hold::Failed;
}

Hold refused(int& error) {
    error = EAGAIN;
    return Hold::Refused;
}

bool conflictsInProcess(const ClassicEntry& e, LockMode mode) {
    switch (mode) {
    case LockMode::Writer: return e.writers > 0 || e.soles > 0;
    case LockMode::Sole: return e.users > 0;
    case LockMode::Reader: return false;
    }
    return false;
}

// `given` is a descriptor already open on the file, or -1.
Hold openClassic(const std::string& path, LockMode mode, int given, SharedOpening& opening, int& error) {
    const bool forWriting = writable(mode);
    std::lock_guard<std::mutex> guard(classicMutex());
    auto& table = classicTable();
    int fd = given;
    struct stat st;
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::stat(path.c_str(), &st) != 0) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        return failed(err, error);
    }
    FileKey key(st.st_dev, st.st_ino);
    ClassicEntry* existing = nullptr;

    // Closing a descriptor of a file would drop the locks this process holds
    // on it, so while any opening of the file lives, descriptors that are not
    // needed any more are parked and reused by the next opening instead.
    auto giveBack = [&](Hold result) {
        if (fd >= 0) {
            if (existing) existing->parked.push_back({fd, forWriting});
            else ::close(fd);
        }
        return result;
    };

    for (;;) {
        auto found = table.find(key);
        existing = found == table.end() ? nullptr : &found->second;
        // This process's own openings are decided here, before any descriptor is touched.
        if (existing && conflictsInProcess(*existing, mode)) return giveBack(refused(error));
        if (fd >= 0) break;
        if (existing) {
            auto& parked = existing->parked;
            for (auto it = parked.begin(); it != parked.end(); ++it) {
                if (forWriting && !it->writable) continue;
                fd = it->fd;
                parked.erase(it);
                break;
            }
            if (fd >= 0) break;
        }
        fd = openRegular(path, mode);
        if (fd < 0) return openFailed(fd, error);
        if (::fstat(fd, &st) != 0) {
            int err = errno;
            return giveBack(failed(err, error));
        }
        FileKey opened(st.st_dev, st.st_ino);
        if (opened == key) break;
        key = opened;  // the path was replaced meanwhile: decide for the new file
    }

    bool readerLocked = false;
    switch (mode) {
    case LockMode::Writer:
    case LockMode::Sole: {
        // A Writer takes the writer byte, a Sole both bytes.
        int err = setLock(fd, F_SETLK, F_WRLCK, WriterByte, mode == LockMode::Sole ? 2 : 1);
        if (err != 0) return giveBack(lockRefusal(err, error));
        break;
    }
    case LockMode::Reader:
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
    if (mode == LockMode::Writer) ++e.writers;
    if (mode == LockMode::Sole) ++e.soles;
    if (readerLocked) ++e.lockedReaders;
    opening = SharedOpening{fd, mode, true, readerLocked, std::uint64_t(key.first), std::uint64_t(key.second)};
    error = 0;
    return Hold::Taken;
}

CreateOutcome createExclusively(const std::string& path, const std::string& bytes, std::string* error) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST) return CreateOutcome::Exists;
        if (error) *error = std::strerror(errno);
        return CreateOutcome::Failed;
    }
    int err = writeFully(fd, bytes.data(), bytes.size());
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // A share may report a write it could not make only at the close.
    if (::close(fd) != 0 && errno != EINTR && err == 0) err = errno;
    if (err == 0) return CreateOutcome::Created;
    ::unlink(path.c_str());
    if (error) *error = std::strerror(err);
    return CreateOutcome::Failed;
}

}  // namespace

Hold openShared(const std::string& path, LockMode mode, SharedOpening& opening, int& error) {
    if (lockKind == LockKind::ClassicOnly || openDescriptionLocksRefused)
        return openClassic(path, mode, -1, opening, error);
    const int fd = openRegular(path, mode);
    if (fd < 0) return openFailed(fd, error);

    int err = 0;
    bool readerLocked = false;
    switch (mode) {
    case LockMode::Writer:
    case LockMode::Sole:
        err = setLock(fd, F_OFD_SETLK, F_WRLCK, WriterByte, mode == LockMode::Sole ? 2 : 1);
        break;
    case LockMode::Reader:
        err = setLock(fd, F_OFD_SETLK, F_RDLCK, ReaderByte, 1);
        readerLocked = err == 0;
        if (refusedByHolder(err)) err = 0;  // readers are never refused
        break;
    }
    if (err != 0 && lockKindUnsupported(err)) {
        openDescriptionLocksRefused = true;  // the file system will not change its mind
        return openClassic(path, mode, fd, opening, error);
    }
    if (err != 0) {
        ::close(fd);
        return lockRefusal(err, error);
    }
    opening = SharedOpening{fd, mode, false, readerLocked, 0, 0};
    error = 0;
    return Hold::Taken;
}

void closeShared(const SharedOpening& opening) {
    const int fd = opening.fd;
    if (!opening.classic) {
        ::close(fd);  // ends the open-file-description lock with it
        return;
    }
    std::lock_guard<std::mutex> guard(classicMutex());
    auto& table = classicTable();
    auto it = table.find(FileKey(dev_t(opening.device), ino_t(opening.inode)));
    if (it == table.end()) {
        ::close(fd);
        return;
    }
    ClassicEntry& e = it->second;
    switch (opening.mode) {
    case LockMode::Writer:
        if (--e.writers == 0) setLock(fd, F_SETLK, F_UNLCK, WriterByte, 1);
        break;
    case LockMode::Sole:
        --e.soles;
        setLock(fd, F_SETLK, F_UNLCK, WriterByte, 2);
        break;
    case LockMode::Reader:
        if (opening.readerLocked && --e.lockedReaders == 0) setLock(fd, F_SETLK, F_UNLCK, ReaderByte, 1);
        break;
    }
    if (--e.users > 0) {
        e.parked.push_back({fd, writable(opening.mode)});
        return;
    }
    for (const ParkedDescriptor& p : e.parked) ::close(p.fd);
    ::close(fd);
    table.erase(it);
}

int readAt(int fd, qint64 offset, char* data, qint64 length, qint64& done) {
    done = 0;
    if (int err = injectedFault(false, offset, length)) return err;
    while (done < length) {
        ssize_t n = ::pread(fd, data + done, static_cast<size_t>(length - done), offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;  // end of file
        done += n;
    }
    return 0;
}

int writeAt(int fd, qint64 offset, const char* data, qint64 length) {
    if (int err = injectedFault(true, offset, length)) return err;
    qint64 done = 0;
    while (done < length) {
        ssize_t n = ::pwrite(fd, data + done, static_cast<size_t>(length - done), offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += n;
    }
    return 0;
}

int sizeOf(int fd, qint64& size) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    size = st.st_size;
    return 0;
}

int resizeTo(int fd, qint64 length) { return ::ftruncate(fd, length) == 0 ? 0 : errno; }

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
    int writeErr = writeFully(fd, bytes.data(), bytes.size());
    if (writeErr == 0 && ::fsync(fd) != 0) writeErr = errno;
    if (::close(fd) != 0 && errno != EINTR && writeErr == 0) writeErr = errno;
    if (writeErr != 0) {
        ::unlink(temp.c_str());
        if (error) *error = std::strerror(writeErr);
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
    if (error) *error = std::strerror(linkErr);
    return CreateOutcome::Failed;
}

Hold lockByte(const std::string& path, qint64 index, int& fd, int& error) {
    fd = -1;
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return failed(errno, error);
    struct stat st;
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(opened);
        error = EINVAL;
        return Hold::NotRegular;
    }
    // Open-file-description locks first; the classic kind where the file
    // system has no other (one lock file per process, so closing it is the
    // only release and no other descriptor of it is ever opened here).
    int err = lockKind == LockKind::ClassicOnly ? EINVAL : setLock(opened, F_OFD_SETLK, F_WRLCK, off_t(index), 1);
    if (err != 0 && lockKindUnsupported(err)) err = setLock(opened, F_SETLK, F_WRLCK, off_t(index), 1);
    if (err != 0) {
        ::close(opened);
        return lockRefusal(err, error);
    }
    fd = opened;
    error = 0;
    return Hold::Taken;
}

void closeLock(int fd) { ::close(fd); }

void setLockKind(LockKind kind) {
    lockKind = kind;
    if (kind == LockKind::Automatic) openDescriptionLocksRefused = false;
}

void setLockFaultInjector(LockFaultInjector injector) { lockFaultInjector = std::move(injector); }

void setFileFaultInjector(FileFaultInjector injector) { faultInjector = std::move(injector); }

}  // namespace vx::os
