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
};

}  // namespace vx
