#pragma once
// The text buffer through which every course file is read: the Title file, the
// main script, the topic files. The whole file is loaded once, split into lines
// in place (each carriage return, and each line feed that follows none, becomes
// a zero byte) and walked with a cursor.
//
// File names are the file system's own bytes (QFile::encodeName form).
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

namespace vx {

class Storage;

// A cursor saved from a buffer and set back on it later (the interpreter's
// loop and review points). Default-constructed it is empty.
struct SavedCursor {
    qint32 offset = -1;  // byte offset from the start of the text; -1 = empty
    bool isEmpty() const { return offset < 0; }
    bool operator==(const SavedCursor& o) const { return offset == o.offset; }
    bool operator!=(const SavedCursor& o) const { return offset != o.offset; }
};

// Called when a buffer cannot load its file: the name as handed to the buffer
// (with " [Size]" or " [Table]" appended for a faulty coded file) and a code
// (the open's errno, or the open file's descriptor for a faulty coded file).
// Whoever opens the buffer says how a failure is reported (the program shows
// its file error report); without a reporter it goes to standard error.
using FileErrorReporter = std::function<void(const std::string& name, int code)>;

// The largest text a buffer holds: its size is kept in 16 bits.
constexpr int MaxTextSize = 65535;

}  // namespace vx

class TFileU {
public:
    // Loads the file from `storage`; never throws. After a failure the
    // buffer has no text, its cursor is empty and ErrorReported() is true.
    TFileU(const vx::Storage& storage, const std::string& fileName, vx::FileErrorReporter reporter = {});
    virtual ~TFileU();
    TFileU(const TFileU&) = delete;
    TFileU& operator=(const TFileU&) = delete;

    // The bytes from the cursor up to the next zero byte; empty when the
    // cursor is empty.
    std::string CurrentLine() const;
    // The current line without its first byte (a leading marker such as "?").
    std::string CurrentLineTail() const;

    std::string NextLine();
    // On the first line the cursor stays; with an empty cursor it stays empty.
    std::string PrevLine();
    void ResetCursor();

    // The cursor's byte offset from the start of the text; -1 when empty.
    qint32 Position() const;
    bool CursorEmpty() const { return cursor_ < 0; }

    vx::SavedCursor SaveCursor() const { return vx::SavedCursor{cursor_}; }
    // A value saved from this buffer; one outside the text empties the cursor.
    void RestoreCursor(vx::SavedCursor saved);

    // Reports a failure of this buffer through the reporter, at most once.
    void Report(const std::string& name, int code);
    bool ErrorReported() const { return errorReported_; }

    bool HasText() const { return !text_.empty(); }
    // Number of text bytes loaded, without the terminating zero byte.
    quint16 Size() const { return size_; }
    const std::string& FileName() const { return fileName_; }

private:
    void load(const vx::Storage& storage);
    bool inside(qint32 offset) const { return offset >= 0 && offset < qint32(size_); }
    void splitLines();
    bool startsLine(qint32 offset) const;

    std::string fileName_;
    vx::FileErrorReporter reporter_;
    std::vector<char> text_;  // size_ bytes and a zero byte; empty when loading failed
    qint32 cursor_ = -1;      // offset of the current line's first byte; -1 = empty
    quint16 size_ = 0;
    bool errorReported_ = false;
};
