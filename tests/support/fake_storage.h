/*
 * Implements the storage interface over one map from path to bytes, which a test fills and
 * inspects directly. Input files and shared files opened from it hold references into that map,
 * not copies, so a write through a shared file shows at once to an input open on the same path and
 * in the map itself. Faults are set beforehand: a read offset on the file's entry, a queue of
 * outcomes for shared openings, a pause number.
 */
#pragma once
// Files held in memory, with the faults real files seldom show on demand: a
// read that fails part way, a record file that stays held, a program that
// ends during a wait.
#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/storage.h"

namespace vxtest {

// Opened files refer to entries of `files`, so they must not outlive this object or the erasing of
// their entry. Adding other paths is harmless, because std::map keeps references to its elements
// valid on insertion.
class FakeStorage : public vx::Storage {
public:
    struct File {
        QByteArray bytes;
        // A read that reaches this offset fails with readError (-1: never).
        qint64 failReadsAt = -1;
        int readError = EIO;
    };
    // Mutable because the overrides are const, yet replacing a file or opening a shared one
    // changes the map.
    mutable std::map<std::string, File> files;
    // What each opening of a shared file meets, in turn; once they are used
    // up, it opens.
    mutable std::deque<vx::OpenOutcome> sharedOutcomes;
    // pause() reports the program ending on this call (counting from 1);
    // 0: never.
    int endOnPause = 0;
    mutable int pauses = 0;
    // The number the fake's openings are known by.
    static constexpr int Handle = 42;

    using Storage::readWhole;
    // Looks the path up with find, so a failed opening leaves no empty entry behind for
    // entryExists to report. `error` is set on failure alone.
    std::unique_ptr<vx::InputFile> openInput(const std::string& path, int& error) const override {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = ENOENT;
            return nullptr;
        }
        return std::make_unique<Input>(it->second);
    }
    // Reads the map directly, so failReadsAt has no effect here. The limit is checked against the
    // full size, not against readAtMost: with 10 bytes, limit 10 passes and limit 9 fails even if
    // readAtMost is 4. A negative value switches either one off, and on failure `bytes` stays as
    // it was.
    bool readWhole(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                   qint64 readAtMost) const override {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = std::strerror(ENOENT);
            return false;
        }
        if (limit >= 0 && it->second.bytes.size() > limit) {
            error = "the file is too long";
            return false;
        }
        bytes = readAtMost < 0 ? it->second.bytes : it->second.bytes.left(readAtMost);
        return true;
    }
    // Only the content changes: a failReadsAt already set for the path stays in force.
    void replaceWhole(const std::string& path, const QByteArray& bytes) const override {
        files[path].bytes = bytes;
    }
    bool entryExists(const std::string& path) const override { return files.count(path) > 0; }
    bool staysInside(const std::string&, const std::string&) const override { return true; }
    bool makeFolders(const std::string&) const override { return true; }
    // Takes one queued outcome per call: with Refused then Opened queued, the first call reports
    // EAGAIN and the second succeeds. An outcome other than Opened or Refused is reported as
    // ENOENT. A successful opening of an unknown path creates it empty, through operator[].
    vx::OpenResult openShared(const std::string& path, vx::FileAccess access) const override {
        vx::OpenResult r;
        r.outcome = vx::OpenOutcome::Opened;
        if (!sharedOutcomes.empty()) {
            r.outcome = sharedOutcomes.front();
            sharedOutcomes.pop_front();
        }
        if (r.outcome == vx::OpenOutcome::Opened) {
            r.file = std::make_unique<Shared>(path, access, files[path].bytes);
        } else {
            r.code = r.outcome == vx::OpenOutcome::Refused ? EAGAIN : ENOENT;
            r.error = std::strerror(r.code);
        }
        return r;
    }
    vx::ByteLockResult lockByte(const std::string&, qint64) const override { return {}; }
    // False means the program is ending. With endOnPause 2 the first call returns true, the second
    // false and the third true again.
    bool pause(int) const override { return ++pauses != endOnPause; }

private:
    class Input : public vx::InputFile {
    public:
        explicit Input(const File& file) : file_(file) {}
        qint64 readAt(qint64 offset, char* data, qint64 length) override {
            // The requested range counts, not the bytes present, and nothing is delivered in part.
            // With failReadsAt 100, 10 bytes at offset 90 can be read, while 11 bytes there fail,
            // even in a shorter file.
            if (file_.failReadsAt >= 0 && offset + length > file_.failReadsAt) {
                error_ = file_.readError;
                return -1;
            }
            const qint64 n = std::max<qint64>(0, std::min<qint64>(length, file_.bytes.size() - offset));
            std::memcpy(data, file_.bytes.constData() + offset, size_t(n));
            return n;
        }
        qint64 size() override { return file_.bytes.size(); }
        int error() const override { return error_; }
        int handle() const override { return Handle; }

    private:
        const File& file_;
        int error_ = 0;
    };

    class Shared : public vx::SharedFile {
    public:
        Shared(const std::string& path, vx::FileAccess access, QByteArray& bytes)
            : SharedFile(path, access), bytes_(bytes) {}
        qint64 readAt(qint64 offset, char* data, qint64 length) override {
            // Clamps to what is left: of 10 bytes, a read of 5 at offset 8 returns 2, and one at
            // offset 10 returns 0.
            const qint64 n = std::max<qint64>(0, std::min<qint64>(length, bytes_.size() - offset));
            std::memcpy(data, bytes_.constData() + offset, size_t(n));
            return n;
        }
        bool writeAt(qint64 offset, const char* data, qint64 length) override {
            // Must precede data(), since growing may move the buffer. Writing 2 bytes at offset 6
            // of a 4-byte file makes it 8 long, with zeros at 4 and 5.
            if (bytes_.size() < offset + length) bytes_.resize(offset + length, '\0');
            std::memcpy(bytes_.data() + offset, data, size_t(length));
            return true;
        }
        qint64 size() override { return bytes_.size(); }
        bool resize(qint64 length) override {
            bytes_.resize(length, '\0');
            return true;
        }
        std::string lastError() const override { return {}; }

    private:
        QByteArray& bytes_;
    };
};

}  // namespace vxtest
