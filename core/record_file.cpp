#include "core/record_file.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

#include "core/error.h"

namespace vx {

namespace {

const char* const Signature = "Talorin";
const char CRLF[] = "\r\n";

std::string notAnInteger(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

// Blanks before the digits and a sign are accepted, as any reader of the
// file's numbers does; anything after the digits is not.
bool parseInteger(const std::string& text, qint32& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > qint64(2147483647) + 1) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647 || v < -qint64(2147483647) - 1) return false;
    value = static_cast<qint32>(v);
    return true;
}

}  // namespace

std::string RecordHeaderLines(const std::string& programDir) {
    std::string h = std::string(Signature) + CRLF + programDir + CRLF;
    for (const FieldDef& d : FieldTable) {
        h += static_cast<char>(d.Type);
        h += static_cast<char>(d.Flag);
        h += static_cast<char>(d.Width);
        h += d.Name;
        h += CRLF;
    }
    h += std::string(3, '\0') + CRLF;
    return h;
}

int RecordSizeFor(int headerLength) { return std::max(FieldWidthSum, headerLength + 6); }

std::string NewRecordHeader(const std::string& programDir) {
    std::string h = RecordHeaderLines(programDir);
    int size = RecordSizeFor(static_cast<int>(h.size()));
    h += std::to_string(size) + CRLF;
    h.resize(static_cast<size_t>(std::max<int>(size, static_cast<int>(h.size()))), '\0');
    return h;
}

RecordHeader ParseRecordHeader(const std::string& bytes) {
    RecordHeader r;
    size_t pos = 0;
    auto line = [&](std::string& out) {
        size_t end = bytes.find(CRLF, pos);
        if (end == std::string::npos) return false;
        out = bytes.substr(pos, end - pos);
        pos = end + 2;
        return true;
    };
    auto fail = [&](const std::string& why) {
        r.valid = false;
        r.problem = why;
        return r;
    };
    std::string text;
    if (!line(text) || text != Signature) return fail("it does not begin with the line \"Talorin\"");
    if (!line(r.programDir)) return fail("its header ends after the signature");
    for (int i = 0; i <= FieldCount; ++i) {
        if (bytes.size() < pos + 3) return fail("its field table is cut short");
        auto type = static_cast<unsigned char>(bytes[pos]);
        auto width = static_cast<unsigned char>(bytes[pos + 2]);
        pos += 3;
        if (!line(text)) return fail("its field table is cut short");
        bool same = i < FieldCount
                        ? type == FieldTable[i].Type && width == FieldTable[i].Width && text == FieldTable[i].Name
                        : type == 0 && width == 0 && text.empty();
        if (!same) return fail("its field table differs from this program's at line " + std::to_string(i + 3));
    }
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n'))
        ++pos;
    size_t digits = pos;
    qint64 size = 0;
    while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9' && size <= MaxRecordSize)
        size = size * 10 + (bytes[digits++] - '0');
    if (digits == pos) return fail("its header has no record size");
    if (size < FieldWidthSum || size > MaxRecordSize)
        return fail("its record size " + bytes.substr(pos, digits - pos) + " does not fit this program's records");
    r.recordSize = static_cast<int>(size);
    r.valid = true;
    return r;
}

RecordHeader ReadRecordHeader(SharedFile& file) {
    // Lines 1 to 5 fit in record 0, whose size has at most four digits in
    // every file this program writes; a long program directory in a file
    // from elsewhere still fits in this much.
    std::string bytes(64 * 1024, '\0');
    qint64 got = file.readAt(0, &bytes[0], static_cast<qint64>(bytes.size()));
    if (got < 0) throw VxError("Unable to read " + file.path() + ": " + file.lastError());
    bytes.resize(static_cast<size_t>(got));
    return ParseRecordHeader(bytes);
}

qint32 DayNumber(const QDate& date) { return static_cast<qint32>(QDate(1899, 12, 30).daysTo(date)); }

qint32 TodayDayNumber() { return DayNumber(QDate::currentDate()); }

QDate DateOfDayNumber(qint32 day) { return QDate(1899, 12, 30).addDays(day); }

void ParseCounters(const std::string& record, qint32& nextSlot, qint32& studentCount) {
    const std::string text(record.c_str());  // up to the first zero byte
    const size_t comma = text.find(',');
    const std::string before = comma == std::string::npos ? text : text.substr(0, comma);
    const std::string after = comma == std::string::npos ? std::string() : text.substr(comma + 1, 5);
    qint32 next = 0;
    qint32 count = 0;
    if (!parseInteger(before, next)) throw VxError(notAnInteger(before));
    if (!parseInteger(after, count)) throw VxError(notAnInteger(after));
    if (count > MaxStudents) count = MaxStudents;
    if (count < 0) count = 0;  // a negative count holds no slots
    // A damaged counter, or a file written by a build with more slots, may
    // name a slot this table does not have. The first slot after the used
    // ones is free, so a new student goes there instead of over slot 0;
    // only a full table starts over at slot 0, as the wrap-around does.
    if (next < 0 || next >= MaxStudents) next = count < MaxStudents ? count : 0;
    nextSlot = next;
    studentCount = count;
}

std::string StudentLockPath(const std::string& recordFile) {
    const size_t n = recordFile.size();
    if (n >= 4 && recordFile[n - 4] == '.' && QByteArray::fromStdString(recordFile.substr(n - 3)).toUpper() == "TLN")
        return recordFile.substr(0, n - 3) + "LCK";
    return recordFile + ".LCK";
}

OpenResult OpenWithRetry(const Storage& storage, const std::string& path, FileAccess access,
                         const std::function<void(const OpenResult&)>& afterAttempt) {
    for (;;) {
        OpenResult r = storage.openShared(path, access);
        if (afterAttempt) afterAttempt(r);
        if (r.outcome == OpenOutcome::Opened) return r;
        // No limit and no time-out: the wait box's Abort is the way out.
        if (!storage.pause(100)) return r;
    }
}

void CheckSlot(int slot) {
    if (slot < 0 || slot >= MaxStudents)
        throw VxError("There is no student slot " + std::to_string(slot) + " in the record file");
}

bool ReadRecord(TRecFile& f, qint64 n) {
    f.moved = 0;
    qint64 got = f.file->readAt(n * f.recordSize, &f.buffer[0], f.recordSize);
    if (got < 0)
        throw VxError("Unable to read record " + std::to_string(n) + " of " + f.file->path() + ": " +
                      f.file->lastError());
    // What the file does not hold reads as zero bytes, never as an earlier record.
    std::fill(f.buffer.begin() + got, f.buffer.begin() + f.recordSize, '\0');
    if (got == f.recordSize) f.moved = 1;
    return f.moved == 1;
}

void WriteRecord(TRecFile& f, qint64 n) {
    f.moved = 0;
    if (!f.file->writeAt(n * f.recordSize, f.buffer.data(), f.recordSize))
        throw VxError("Unable to write record " + std::to_string(n) + " of " + f.file->path() + ": " +
                      f.file->lastError());
    f.moved = 1;
}

}  // namespace vx

using namespace vx;

TRecFile::~TRecFile() = default;

void CloseRecordFile(TRecFile& f) {
    f.file.reset();
    f.buffer.clear();
    f.buffer.shrink_to_fit();
}

std::optional<std::string> FieldByName(const TRecFile& f, const std::string& name) {
    const int field = FieldNumber(name);
    if (field < 0) return std::nullopt;
    return TextField(f, field);
}

std::optional<std::string> TextField(const TRecFile& f, int field) {
    if (field < 0 || field >= FieldCount) return std::nullopt;
    return RecordText(f.buffer, field);
}

std::optional<qint32> NumberField(const TRecFile& f, int field) {
    if (field < 0 || field >= FieldCount) return std::nullopt;
    // A zero-width viewer entry sits at the end of the data: it holds no number.
    return RecordNumber(f.buffer, field);
}

bool WriteTeacherComment(TRecFile& f, int slot, const std::string& text) {
    if (!f.isOpen()) return false;
    CheckSlot(slot);
    const int width = FieldTable[CommentField].Width;
    ReadRecord(f, qint64(slot) + 2);
    const std::string before = RecordCommentBytes(f.buffer);
    char* at = &f.buffer[FieldOffset(CommentField)];
    PutRecordText(&f.buffer[0], CommentField, text);
    bool cut = false;
    // The same text sent again must still count as new for a workstation
    // that read the first one: it goes in with zero bytes for padding
    // instead of blanks. Every reader stops at the first zero byte, so the
    // text reads the same; a text of the full width has no padding to mark
    // and gives up its last character.
    if (!text.empty() && RecordCommentBytes(f.buffer) == before) {
        const size_t length = std::min<size_t>(text.size(), size_t(width - 1));
        cut = text.size() >= size_t(width);
        std::memset(at + length, 0, size_t(width) - length);
    }
    WriteRecord(f, qint64(slot) + 2);
    return cut;
}
