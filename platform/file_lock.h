#pragma once
// The locks of a file that several workstations share, on descriptors: the
// record file's three holds, one-byte locks on a small lock file, and reads
// and writes at an offset. Every refused lock fails at once; nothing here
// ever blocks. Plain calls and plain data, no objects of their own: system/
// builds core's Storage on them.
//
//   Writer  read and write; a second Writer or a Sole hold is refused
//           while it is held, plain readers are not.
//   Sole    read only, but refused while anyone else holds the file
//           (a Writer, a Reader or another Sole): the header check.
//   Reader  read only; never refused.
//
// On Linux the holds are advisory locks on two bytes far beyond any data
// (open-file-description locks, so two openings in one process keep each
// other out just as two workstations do). A Windows build fills the same
// calls with the share modes of CreateFile: Writer = FILE_SHARE_READ,
// Sole = no sharing, Reader = FILE_SHARE_READ | FILE_SHARE_WRITE.
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <string>

namespace vx::os {

enum class LockMode { Writer, Sole, Reader };

// How taking a hold went; with every outcome but Taken the system's error
// number is handed back too.
enum class Hold {
    Taken,
    Refused,           // someone else's hold keeps it out: try again later
    NotRegular,        // the path names a folder, a pipe, a device
    LocksUnsupported,  // the file system keeps no locks of any kind
    Failed,            // missing, unreadable, or the lock failed otherwise
};

// One opening of a shared file: its descriptor and what its hold needs to be
// ended again. Filled by openShared, ended by closeShared, never copied on.
struct SharedOpening {
    int fd = -1;
    LockMode mode = LockMode::Reader;
    bool classic = false;       // kept in the process's table of classic locks
    bool readerLocked = false;  // a Reader that holds the shared reader byte
    std::uint64_t device = 0;   // the file, for the classic table
    std::uint64_t inode = 0;
};

// Opens the existing regular file at `path` (never creating one) and takes
// the hold of `mode` on it.
Hold openShared(const std::string& path, LockMode mode, SharedOpening& opening, int& error);
// Ends the hold; the descriptor is closed, or kept for the process's other
// openings of the file where closing it would drop their classic locks.
void closeShared(const SharedOpening& opening);

// Reads up to `length` bytes at `offset` into `data`, stopping early only at
// the end of the file; `done` says how many. 0, or the error number.
int readAt(int fd, qint64 offset, char* data, qint64 length, qint64& done);
// Writes all `length` bytes at `offset`. 0, or the error number.
int writeAt(int fd, qint64 offset, const char* data, qint64 length);
// 0 with the file's size in `size`, or the error number.
int sizeOf(int fd, qint64& size);
// Cuts or extends the file to `length` bytes. 0, or the error number.
int resizeTo(int fd, qint64 length);

// Takes byte `index` of the file at `path` (created empty when missing; only
// a regular file is used) without waiting. Taken: `fd` holds the lock until
// closeLock(fd), or until the process ends in any way (a crash or a power
// cut of the workstation included).
Hold lockByte(const std::string& path, qint64 index, int& fd, int& error);
void closeLock(int fd);

// Makes a new file at `path` holding `bytes`, whole or not at all: they are
// written and flushed to a temporary file beside it, which is then linked in
// place; a file that appeared at `path` meanwhile (another workstation's) is
// kept. Where the share cannot link, the file is created exclusively and
// written in one write.
enum class CreateOutcome { Created, Exists, Failed };
CreateOutcome createFileWhole(const std::string& path, const std::string& bytes, std::string* error);

// How the holds are kept. Linux file systems that refuse open-file-description
// locks (some network file systems) get classic record locks instead; those
// belong to the whole process, so one table per process keeps a single
// descriptor per file and decides between this process's own openings.
enum class LockKind { Automatic, ClassicOnly };
// Tests force the classic path with ClassicOnly; Automatic tries the
// open-file-description locks again.
void setLockKind(LockKind kind);

// Tests play a file system that refuses locks: asked before each lock call
// (`classic` for record locks, else open-file-description locks), it returns
// 0 to let the call run or the errno value the call fails with.
using LockFaultInjector = std::function<int(bool classic)>;
void setLockFaultInjector(LockFaultInjector injector);

// Tests make reads and writes of shared files fail: the injector is asked
// before each one and returns 0 to let it run or an errno value (EIO, ENOSPC).
using FileFaultInjector = std::function<int(bool writing, qint64 offset, qint64 length)>;
void setFileFaultInjector(FileFaultInjector injector);

}  // namespace vx::os
