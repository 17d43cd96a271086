#pragma once
// Opening a file that several workstations share, under the record file's
// access rules. Every refused open fails at once; nothing here ever blocks.
//
//   Writer  read and write; a second Writer or a Sole opening is refused
//           while it is held, plain readers are not.
//   Sole    read only, but refused while anyone else holds the file
//           (a Writer, a Reader or another Sole): the header check.
//   Reader  read only; never refused.
//
// On Linux the rules are advisory locks on two bytes far beyond any data
// (open-file-description locks, so two openings in one process keep each
// other out just as two workstations do). A Windows build fills the same
// interface with the share modes of CreateFile: Writer = FILE_SHARE_READ,
// Sole = no sharing, Reader = FILE_SHARE_READ | FILE_SHARE_WRITE.
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>

// In a namespace of its own, apart from the program's own names for the same
// roles, which system/ binds to these.
namespace vx::os {

enum class FileAccess { Writer, Sole, Reader };

enum class OpenOutcome {
    Opened,
    Refused,  // someone else's hold keeps this opening out: try again later
    Failed,   // the file is missing or cannot be opened (network gone, rights)
};

class SharedFile {
public:
    virtual ~SharedFile() = default;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    // Reads up to `length` bytes at `offset`, stopping early only at the end
    // of the file. Returns the bytes read, or -1 on an input/output error
    // (the reason is in lastError()).
    virtual qint64 readAt(qint64 offset, char* data, qint64 length) = 0;
    // Writes all `length` bytes at `offset`. Returns false on an error.
    virtual bool writeAt(qint64 offset, const char* data, qint64 length) = 0;
    // Current size in bytes, -1 on an error.
    virtual qint64 size() = 0;
    // Cuts or extends the file to `length` bytes (Writer only).
    virtual bool resize(qint64 length) = 0;
    virtual std::string lastError() const = 0;
    const std::string& path() const { return path_; }
    FileAccess access() const { return access_; }

protected:
    SharedFile(std::string path, FileAccess access) : path_(std::move(path)), access_(access) {}

private:
    std::string path_;
    FileAccess access_;
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::unique_ptr<SharedFile> file;  // set when Opened
    std::string error;                 // reason when not Opened
    int code = 0;                      // 0 when Opened, else the system's error number
    // Failed because the file system keeps no locks of any kind (a share
    // mounted without lock support): retrying will not help.
    bool locksUnsupported = false;
};

// Opens an existing file; never creates one. Closing is destroying the
// SharedFile, which ends its hold.
OpenResult openSharedFile(const std::string& path, FileAccess access);

// Makes a new file at `path` holding `bytes`, whole or not at all: they are
// written and flushed to a temporary file beside it, which is then linked in
// place; a file that appeared at `path` meanwhile (another workstation's) is
// kept. Where the share cannot link, the file is created exclusively and
// written in one write.
enum class CreateOutcome { Created, Exists, Failed };
CreateOutcome createFileWhole(const std::string& path, const std::string& bytes, std::string* error);

// A hold on one byte of a small lock file, kept for as long as the object
// lives and dropped by the system when the process ends in any way (a
// crash or a power cut of the workstation included).
class ByteLock {
public:
    virtual ~ByteLock() = default;
};
enum class ByteLockOutcome {
    Locked,
    HeldElsewhere,  // another process holds that byte
    Unavailable,    // no lock file or no locks here: nothing can be said
};
struct ByteLockResult {
    ByteLockOutcome outcome = ByteLockOutcome::Unavailable;
    std::unique_ptr<ByteLock> lock;  // set when Locked
    std::string error;
};
// Takes byte `index` of the file at `path` (created empty when missing; only
// a regular file is used) without waiting.
ByteLockResult lockByte(const std::string& path, qint64 index);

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

// Tests make reads and writes of open files fail: the injector is asked before
// each one and returns 0 to let it run or an errno value (EIO, ENOSPC).
using FileFaultInjector = std::function<int(bool writing, qint64 offset, qint64 length)>;
void setFileFaultInjector(FileFaultInjector injector);

}  // namespace vx::os
