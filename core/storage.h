#pragma once
// The files core reads and writes, as core needs them. Core never opens a file
// itself: whoever calls it hands over a Storage, the program the system's files
// (system/system_storage.h), a test what it needs to show a fault.
//
// Paths are the file system's own bytes (QFile::encodeName form). Every read
// refuses a named pipe, a device or a folder at once instead of waiting on it:
// students and other programs can put anything where a file is expected.
#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <string>

namespace vx {

// A regular file open for reading.
class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to `length` bytes at `offset`, fewer only at the end of the
    // file. -1 on an error, whose number error() then gives.
    virtual qint64 readAt(qint64 offset, char* data, qint64 length) = 0;
    // The size in bytes; -1 on an error.
    virtual qint64 size() = 0;
    // The system's error number of the last failed call; 0 when it gave none.
    virtual int error() const = 0;
    // The number the system knows this opening by (a course file's fault
    // report gives it).
    virtual int handle() const = 0;
};

// How an opening of the shared record file holds it against other
// workstations. Every refused open fails at once; nothing here ever blocks.
//   Writer  read and write; a second Writer or a Sole opening is refused
//           while it is held, plain readers are not.
//   Sole    read only, but refused while anyone else holds the file
//           (a Writer, a Reader or another Sole): the header check.
//   Reader  read only; never refused.
enum class FileAccess { Writer, Sole, Reader };

enum class OpenOutcome {
    Opened,
    Refused,  // someone else's hold keeps this opening out: try again later
    Failed,   // the file is missing or cannot be opened (network gone, rights)
};

// One opening of a file that several workstations share; closing is
// destroying it, which ends its hold.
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

// A hold on one byte of a small lock file, kept for as long as the object
// lives and dropped by the system when the process ends in any way (a crash
// or a power cut of the workstation included).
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

class Storage {
public:
    virtual ~Storage() = default;

    // Opens the regular file at `path` for reading without ever waiting on
    // the open; null with the system's error number in `error` (EISDIR for a
    // folder, EINVAL for a pipe, device or socket).
    virtual std::unique_ptr<InputFile> openInput(const std::string& path, int& error) const = 0;

    // Reads the whole of the regular file at `path`; a file longer than
    // `limit` bytes is refused (no limit when negative). With `readAtMost`
    // not negative, only the first that many bytes are read. False with the
    // reason in `error` ("it is not a regular file", "the file is too long",
    // the system's text).
    virtual bool readWhole(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                           qint64 readAtMost) const = 0;
    bool readWhole(const std::string& path, QByteArray& bytes, std::string& error) const {
        return readWhole(path, bytes, error, -1, -1);
    }

    // Replaces the file at `path` as a whole: a crash, a full disk or a
    // refused permission leaves the previous file whole, and an entry planted
    // at the path (a symbolic link) is replaced, never followed. Throws VxError
    // "Unable to write to <path>: <reason>".
    virtual void replaceWhole(const std::string& path, const QByteArray& bytes) const = 0;

    // Whether anything (a file, a folder, a link) stands at `path`.
    virtual bool entryExists(const std::string& path) const = 0;
    // Whether `path`, with every symbolic link on the way followed, names an
    // entry inside `folder`; a path that does not exist counts by its folder.
    virtual bool staysInside(const std::string& path, const std::string& folder) const = 0;
    // Creates the folder at `path` and the folders above it that are missing.
    virtual bool makeFolders(const std::string& path) const = 0;

    // Opens an existing shared file under the access rules above; never
    // creates one.
    virtual OpenResult openShared(const std::string& path, FileAccess access) const = 0;
    // Takes byte `index` of the file at `path` (created empty when missing;
    // only a regular file is used) without waiting.
    virtual ByteLockResult lockByte(const std::string& path, qint64 index) const = 0;
    // The pause between two tries of a refused opening: `ms` milliseconds in
    // which the program goes on (its events are handled). False when the
    // program is ending and the wait should give up.
    virtual bool pause(int ms) const = 0;
};

}  // namespace vx
