#include "core/course_file.h"

#include "core/coded_format.h"
#include "core/storage.h"

#include <cstring>
#include <cstdio>
#include <utility>

namespace {

// Reads a coded file in blocks of this size after its signature.
constexpr qint64 CodedBlock = 2046;

// What a failed call of the file gives as the report's code.
int failureCode(const vx::InputFile& file) { return file.error() ? file.error() : -1; }

}  // namespace

TFileU::TFileU(const vx::Storage& storage, const std::string& fileName, vx::FileErrorReporter reporter)
    : fileName_(fileName), reporter_(std::move(reporter)) {
    load(storage);
}

TFileU::~TFileU() = default;

void TFileU::load(const vx::Storage& storage) {
    errorReported_ = false;
    // Opened for reading only: other readers and writers may keep it open.
    // Only a regular file is read: a named pipe would hold the start for ever.
    int openError = 0;
    const std::unique_ptr<vx::InputFile> file = storage.openInput(fileName_, openError);
    if (!file) {
        Report(fileName_, openError ? openError : -1);
        return;
    }

    char head[9];
    const qint64 got = file->readAt(0, head, sizeof head);
    if (got < 0) {
        Report(fileName_, failureCode(*file));
        return;
    }

    if (got == qint64(sizeof head) && std::memcmp(head, vx::CodedSignature.data(), sizeof head) == 0) {
        vx::CodedDecoder decoder;
        char block[CodedBlock];
        qint64 offset = sizeof head;
        bool readFailed = false;
        for (;;) {
            const qint64 n = file->readAt(offset, block, CodedBlock);
            if (n < 0) {
                readFailed = true;
                break;
            }
            decoder.feed(block, std::size_t(n));
            offset += n;
            if (n < CodedBlock || decoder.failed()) break;
        }
        if (readFailed) {
            Report(fileName_, failureCode(*file));
            return;
        }
        decoder.finish();
        if (decoder.failed()) {
            Report(fileName_ + (decoder.fault() == vx::CodedFault::Table ? " [Table]" : " [Size]"), file->handle());
            return;
        }
        size_ = decoder.declaredSize();
        // A body shorter than the declared length leaves zero bytes after it.
        text_.assign(std::size_t(size_) + 1, '\0');
        std::memcpy(text_.data(), decoder.text().data(), decoder.text().size());
    } else {
        const qint64 length = file->size();
        if (length < 0) {
            Report(fileName_, failureCode(*file));
            return;
        }
        // The size is kept in 16 bits: of a longer file only length modulo
        // 65536 bytes are loaded, as course files have always been read.
        size_ = static_cast<quint16>(length & 0xFFFF);
        text_.assign(std::size_t(size_) + 1, '\0');
        const qint64 n = size_ ? file->readAt(0, text_.data(), size_) : 0;
        if (n < 0) {
            text_.clear();
            size_ = 0;
            Report(fileName_, failureCode(*file));
            return;
        }
        if (n < size_) {
            size_ = static_cast<quint16>(n);  // the file shrank meanwhile
            text_.resize(std::size_t(size_) + 1);
            text_[size_] = '\0';
        }
    }
    splitLines();
    cursor_ = 0;
}

void TFileU::splitLines() {
    // Ends at the first zero byte the text already held, normally the
    // terminator: line ends after a zero byte inside the file stay.
    // A carriage return becomes the line's zero byte and the line feed after
    // it stays, stepped over by the cursor. A line feed of its own (what an
    // editor on Linux writes) is the line's end itself and becomes the zero
    // byte: no byte moves, so positions stay offsets into the file.
    bool afterCarriageReturn = false;
    for (std::size_t i = 0; text_[i] != '\0'; ++i) {
        const char c = text_[i];
        if (c == '\r' || (c == '\n' && !afterCarriageReturn)) text_[i] = '\0';
        afterCarriageReturn = c == '\r';
    }
}

void TFileU::Report(const std::string& name, int code) {
    if (errorReported_) return;
    errorReported_ = true;
    if (reporter_) {
        reporter_(name, code);
    } else {
        std::fprintf(stderr, "Error code %d with the file '%s.'\n", code, name.c_str());
    }
}

std::string TFileU::CurrentLine() const {
    if (cursor_ < 0) return {};
    return std::string(text_.data() + cursor_);
}

std::string TFileU::CurrentLineTail() const {
    std::string line = CurrentLine();
    if (!line.empty()) line.erase(0, 1);
    return line;
}

std::string TFileU::NextLine() {
    if (inside(cursor_)) {
        qint32 c = cursor_;
        while (text_[c] != '\0') ++c;  // the terminator at size_ bounds this
        ++c;
        while (inside(c) && text_[c] == '\n') ++c;
        if (inside(c) && text_[c] == '"') {
            // A line in quotes stands for the text between them, so a script
            // can hold an empty or space-edged text.
            ++c;
            qint32 q = c;
            while (text_[q] != '\0' && text_[q] != '"') ++q;
            if (text_[q] == '"' && text_[q + 1] == '\0') {
                text_[q] = '\0';
                // The old terminator becomes a line feed, which the cursor
                // steps over; the buffer's own final zero byte stays.
                if (q + 1 < qint32(size_)) text_[q + 1] = '\n';
            }
        }
        cursor_ = c;
    }
    if (!inside(cursor_)) cursor_ = -1;
    return CurrentLine();
}

bool TFileU::startsLine(qint32 p) const {
    // A line begins after a line's zero byte or after the line feed of a
    // CR LF, never on a line feed: the cursor steps over those, and a run of
    // them (unquoting leaves two in a row) is one line boundary.
    return p == 0 || (text_[p] != '\n' && (text_[p - 1] == '\n' || text_[p - 1] == '\0'));
}

std::string TFileU::PrevLine() {
    if (cursor_ < 0) return {};
    qint32 c = cursor_;
    // From a line feed, the line it belongs before is the current one.
    while (inside(c) && text_[c] == '\n') ++c;
    while (!startsLine(c)) --c;
    if (c > 0) {
        --c;
        while (!startsLine(c)) --c;
    }
    cursor_ = c;
    return CurrentLine();
}

void TFileU::ResetCursor() { cursor_ = text_.empty() ? -1 : 0; }

qint32 TFileU::Position() const { return cursor_; }

void TFileU::RestoreCursor(vx::SavedCursor saved) {
    if (text_.empty() || saved.offset < 0 || saved.offset > qint32(size_)) cursor_ = -1;
    else cursor_ = saved.offset;
}
