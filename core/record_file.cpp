#include "core/record_file.h"

#include <QByteArray>
#include <QtDebug>
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/app_state.h"
#include "core/error.h"
#include "platform/wait.h"

namespace vx {

const FieldDef FieldTable[FieldCount] = {
    {"Name", 1, 0, 30},
    {"Class code", 2, 0, 15},
    {"Comment for student", 9, 0, 255},
    {"Date last played", 3, 0, 4},
    {"Total rounds", 4, 0, 4},
    {"Progress", 5, 0, 4},
    {"PT", 6, 1, 4},
    {"Hold", 10, 1, 255},
    {"View student's progress,%SVXViewer.exe", 11, 1, 0},
    {"WP", 10, 1, 255},
    {"View student's finished paragraph,WordPad.exe", 11, 1, 0},
};

namespace {

const char* const Signature = "Talorin";
const char* const NoClass = "[NONE]";
const char CRLF[] = "\r\n";

struct Hooks {
    RecordWaitHooks wait;
    std::function<void(const std::string&, const std::string&)> message;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

void showMessage(const std::string& text, const std::string& caption) {
    if (hooks().message) hooks().message(text, caption);
    else qWarning("%s: %s", caption.c_str(), text.c_str());
}

bool isBlank(unsigned char c) { return c <= 32; }

// The text rule of the file: up to the first zero byte or the field's width,
// without leading and trailing bytes 0 to 32.
std::string readText(const char* at, int width) {
    const char* end = static_cast<const char*>(std::memchr(at, 0, static_cast<size_t>(width)));
    int length = end ? static_cast<int>(end - at) : width;
    int first = 0;
    while (first < length && isBlank(static_cast<unsigned char>(at[first]))) ++first;
    while (length > first && isBlank(static_cast<unsigned char>(at[length - 1]))) --length;
    return std::string(at + first, at + length);
}

void putText(char* at, int width, const std::string& text) {
    int n = std::min<int>(width, static_cast<int>(text.size()));
    std::memcpy(at, text.data(), static_cast<size_t>(n));
    std::memset(at + n, ' ', static_cast<size_t>(width - n));
}

qint32 readNumber(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    quint32 v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    return static_cast<qint32>(v);
}

void putNumber(char* at, qint32 value) {
    auto v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

int fieldOffsets[FieldCount + 1] = {};
const int* offsets() {
    static bool done = false;
    if (!done) {
        for (int i = 0; i < FieldCount; ++i) fieldOffsets[i + 1] = fieldOffsets[i] + FieldTable[i].Width;
        done = true;
    }
    return fieldOffsets;
}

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

void ensureFieldState(AppState& st) {
    if (st.FieldText.size() < FieldCount) st.FieldText.resize(FieldCount);
    if (st.FieldValue.size() < FieldCount) st.FieldValue.resize(FieldCount, 0);
    if (st.Students.size() < size_t(MaxStudents)) st.Students.resize(MaxStudents);
}

void checkSlot(int slot) {
    if (slot < 0 || slot >= MaxStudents)
        throw VxError("There is no student slot " + std::to_string(slot) + " in the record file");
}

// Reads record n into the buffer. Bytes beyond the end of the file read as
// zero bytes (absent); an input/output error abandons the action. Returns
// whether the whole record was there.
bool readRecord(TRecFile& f, qint64 n) {
    f.moved = 0;
    std::fill(f.buffer.begin(), f.buffer.end(), '\0');
    qint64 got = f.file->readAt(n * f.recordSize, &f.buffer[0], f.recordSize);
    if (got < 0)
        throw VxError("Unable to read record " + std::to_string(n) + " of " + f.file->path() + ": " +
                      f.file->lastError());
    if (got == f.recordSize) f.moved = 1;
    return f.moved == 1;
}

void writeRecord(TRecFile& f, qint64 n) {
    f.moved = 0;
    if (!f.file->writeAt(n * f.recordSize, f.buffer.data(), f.recordSize))
        throw VxError("Unable to write record " + std::to_string(n) + " of " + f.file->path() + ": " +
                      f.file->lastError());
    f.moved = 1;
}

void clearBuffer(TRecFile& f) { std::fill(f.buffer.begin(), f.buffer.end(), '\0'); }

// The comment field's bytes as they stand, padding included.
std::string commentBytes(const std::string& record) {
    return record.substr(size_t(FieldOffset(CommentField)), FieldTable[CommentField].Width);
}

bool validField(int field) {
    if (field >= 0 && field < FieldCount) return true;
    showMessage("Can't locate field", std::to_string(field));
    return false;
}

}  // namespace

int FieldOffset(int field) { return offsets()[field]; }

bool IsNumericType(int type) { return type >= 3 && type <= 7; }

int FieldNumber(const std::string& name) {
    for (int i = 0; i < FieldCount; ++i)
        if (name == FieldTable[i].Name) return i;
    return -1;
}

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

std::string RecordText(const std::string& record, int field) {
    if (field < 0 || field >= FieldCount || record.size() < size_t(FieldWidthSum)) return std::string();
    return readText(record.data() + FieldOffset(field), FieldTable[field].Width);
}

qint32 RecordNumber(const std::string& record, int field) {
    if (field < 0 || field >= FieldCount || FieldTable[field].Width < 4 || record.size() < size_t(FieldWidthSum))
        return 0;
    return readNumber(record.data() + FieldOffset(field));
}

std::string StudentLockPath(const std::string& recordFile) {
    const size_t n = recordFile.size();
    if (n >= 4 && recordFile[n - 4] == '.' && QByteArray::fromStdString(recordFile.substr(n - 3)).toUpper() == "TLN")
        return recordFile.substr(0, n - 3) + "LCK";
    return recordFile + ".LCK";
}

void TakeNextSlot(const std::string& name, const std::string& classCode) {
    AppState& st = state();
    ensureFieldState(st);
    int slot = st.NextSlot >= 0 && st.NextSlot < MaxStudents ? st.NextSlot : 0;
    st.CurrentStudent = slot;
    st.Students[slot] = StudentEntry{classCode, name};
    st.NextSlot = slot + 1 < MaxStudents ? slot + 1 : 0;
}

void setRecordWaitHooks(RecordWaitHooks h) { hooks().wait = std::move(h); }

void setRecordMessageHook(std::function<void(const std::string&, const std::string&)> hook) {
    hooks().message = std::move(hook);
}

OpenResult OpenWithRetry(const std::string& path, FileAccess access,
                         const std::function<void(const OpenResult&)>& afterAttempt) {
    for (;;) {
        OpenResult r = openSharedFile(path, access);
        if (afterAttempt) afterAttempt(r);
        if (r.outcome == OpenOutcome::Opened) return r;
        // No limit and no time-out: the wait box's Abort is the way out.
        if (pauseEvents(100) == WaitEnd::Terminating) return r;
    }
}

}  // namespace vx

using namespace vx;

TRecFile::~TRecFile() = default;

std::unique_ptr<TRecFile> OpenRecordFile() {
    AppState& st = state();
    if (st.RecordSize < FieldWidthSum || st.RecordSize > MaxRecordSize)
        throw VxError("No record file is in use");
    auto f = std::make_unique<TRecFile>();
    f->recordSize = st.RecordSize;
    f->buffer.assign(static_cast<size_t>(f->recordSize) + 1, '\0');

    OpenResult r = OpenWithRetry(st.settings.RecordDir, FileAccess::Writer, [](const OpenResult& attempt) {
        const RecordWaitHooks& h = hooks().wait;
        if (attempt.outcome == OpenOutcome::Opened) {
            if (h.opened) h.opened();
        } else if (h.refused) {
            h.refused(attempt);
        }
    });
    if (r.outcome != OpenOutcome::Opened) return f;  // the program is ending
    f->file = std::move(r.file);

    qint32 next = 0;
    qint32 count = 0;
    if (readRecord(*f, 1)) {
        ParseCounters(f->buffer, next, count);
    } else {
        clearBuffer(*f);
        std::memcpy(&f->buffer[0], "0,0", 3);
        writeRecord(*f, 1);
    }
    st.NextSlot = next;
    st.StudentCount = count;
    return f;
}

void CloseRecordFile(TRecFile& f) {
    f.file.reset();
    f.buffer.clear();
    f.buffer.shrink_to_fit();
}

void ReadStudentList(TRecFile& f) {
    if (!f.isOpen()) return;
    AppState& st = state();
    ensureFieldState(st);
    st.ClassCodes.assign(1, NoClass);
    // The class codes seen so far, by a hash of their bytes: the table holds an
    // index into ClassCodes, -1 when free. A school has a few dozen classes,
    // so the table stays small and mostly empty.
    std::vector<int> codeTable(256, -1);
    auto slotOf = [&](const std::string& code) {
        uint32_t h = 2166136261u;  // FNV-1a
        for (unsigned char c : code) h = (h ^ c) * 16777619u;
        size_t i = h & (codeTable.size() - 1);
        while (codeTable[i] >= 0 && st.ClassCodes[size_t(codeTable[i])] != code) i = (i + 1) & (codeTable.size() - 1);
        return i;
    };
    codeTable[slotOf(NoClass)] = 0;
    // The field's text without its padding, into `to`: assigning keeps the
    // string's storage from the last reading, so a list read again allocates
    // nothing.
    auto assignText = [](std::string& to, const char* at, int width) {
        const char* end = static_cast<const char*>(std::memchr(at, 0, static_cast<size_t>(width)));
        int length = end ? static_cast<int>(end - at) : width;
        int from = 0;
        while (from < length && isBlank(static_cast<unsigned char>(at[from]))) ++from;
        while (length > from && isBlank(static_cast<unsigned char>(at[length - 1]))) --length;
        to.assign(at + from, static_cast<size_t>(length - from));
    };
    const int count = std::min(st.StudentCount, MaxStudents);
    // All records in a few large reads, not one system call per field, into
    // a buffer kept from one reading to the next.
    const int perRead = std::max(1, (1 << 20) / f.recordSize);
    static std::vector<char> block;
    f.moved = 0;
    const int nameAt = FieldOffset(NameField), nameWidth = FieldTable[NameField].Width;
    const int classAt = FieldOffset(ClassCodeField), classWidth = FieldTable[ClassCodeField].Width;
    for (int first = 0; first < count; first += perRead) {
        const int n = std::min(perRead, count - first);
        const qint64 length = qint64(n) * f.recordSize;
        if (block.size() < size_t(length)) block.resize(size_t(length));
        qint64 got = f.file->readAt(qint64(first + 2) * f.recordSize, block.data(), length);
        if (got < 0)
            throw VxError("Unable to read the student records of " + f.file->path() + ": " + f.file->lastError());
        f.moved = got == length ? 1 : 0;
        // Records past the file's end read as empty, never as an earlier read.
        if (got < length) std::memset(block.data() + got, 0, size_t(length - got));
        for (int i = 0; i < n; ++i) {
            const char* rec = block.data() + qint64(i) * f.recordSize;
            StudentEntry& e = st.Students[first + i];
            assignText(e.name, rec + nameAt, nameWidth);
            assignText(e.classCode, rec + classAt, classWidth);
            const size_t slot = slotOf(e.classCode);
            if (codeTable[slot] >= 0) continue;
            if (st.ClassCodes.size() * 2 >= codeTable.size()) {
                // Half full: twice the room, every code placed again.
                codeTable.assign(codeTable.size() * 2, -1);
                for (size_t c = 0; c < st.ClassCodes.size(); ++c) codeTable[slotOf(st.ClassCodes[c])] = int(c);
            }
            codeTable[slotOf(e.classCode)] = int(st.ClassCodes.size());
            st.ClassCodes.push_back(e.classCode);
        }
    }
}

std::string FieldByName(TRecFile& f, const std::string& name) {
    int field = FieldNumber(name);
    if (field < 0) {
        showMessage("Can't locate field", name);
        return std::string();
    }
    return TextField(f, field);
}

std::string TextField(TRecFile& f, int field) {
    if (!validField(field) || f.buffer.size() < size_t(FieldWidthSum)) return std::string();
    return readText(f.buffer.data() + FieldOffset(field), FieldTable[field].Width);
}

qint32 NumberField(TRecFile& f, int field) {
    if (!validField(field) || f.buffer.size() < size_t(FieldWidthSum)) return 0;
    // A zero-width viewer entry sits at the end of the data: it holds no number.
    if (FieldTable[field].Width < 4) return 0;
    return readNumber(f.buffer.data() + FieldOffset(field));
}

void WriteCounters(TRecFile& f) {
    if (!f.isOpen()) return;
    AppState& st = state();
    std::string text = std::to_string(st.NextSlot) + "," + std::to_string(st.StudentCount);
    clearBuffer(f);
    std::memcpy(&f.buffer[0], text.data(), text.size());
    writeRecord(f, 1);
}

void CreateRecord(TRecFile& f) {
    if (!f.isOpen()) return;
    AppState& st = state();
    const int slot = st.CurrentStudent;
    checkSlot(slot);
    ensureFieldState(st);
    clearBuffer(f);
    const qint32 today = TodayDayNumber();
    for (int i = 0; i < FieldCount; ++i) {
        const FieldDef& d = FieldTable[i];
        char* at = &f.buffer[FieldOffset(i)];
        if (IsNumericType(d.Type)) {
            qint32 value = d.Type == 3 ? today : 0;
            putNumber(at, value);
            st.FieldValue[i] = value;
            st.FieldText[i] = std::to_string(value);
            continue;
        }
        if (d.Type == 1) putText(at, d.Width, st.Students[slot].name);
        else if (d.Type == 2) putText(at, d.Width, st.Students[slot].classCode);
        else putText(at, d.Width, std::string());
        st.FieldText[i] = readText(at, d.Width);
        st.FieldValue[i] = -1;
    }
    writeRecord(f, qint64(slot) + 2);
    st.CommentSeen = commentBytes(f.buffer);
    st.CommentSeenSlot = slot;
    if (slot >= st.StudentCount) st.StudentCount = slot + 1;
}

void LoadStudent(TRecFile& f, int slot) {
    if (!f.isOpen()) return;
    checkSlot(slot);
    AppState& st = state();
    ensureFieldState(st);
    readRecord(f, qint64(slot) + 2);
    for (int i = 0; i < FieldCount; ++i) {
        const FieldDef& d = FieldTable[i];
        const char* at = f.buffer.data() + FieldOffset(i);
        if (IsNumericType(d.Type)) {
            st.FieldValue[i] = readNumber(at);
            st.FieldText[i] = std::to_string(st.FieldValue[i]);
        } else {
            st.FieldText[i] = readText(at, d.Width);
            st.FieldValue[i] = -1;
        }
    }
    st.CommentSeen = commentBytes(f.buffer);
    st.CommentSeenSlot = slot;
}

std::string TakeTeacherComment() {
    AppState& st = state();
    ensureFieldState(st);
    std::string comment;
    comment.swap(st.FieldText[CommentField]);
    return comment;
}

void SaveStudent(TRecFile& f, int slot) {
    if (!f.isOpen()) return;
    checkSlot(slot);
    AppState& st = state();
    ensureFieldState(st);
    // The records tool writes a teacher's comment under the same writer's
    // hold while the student may be in a lesson: a comment that arrived since
    // this program read the record is kept for the next sign-in instead of
    // being overwritten with the lesson's blank one.
    // The field's bytes are compared, not its text: the tool marks a comment
    // sent again with the same text by its padding (see WriteTeacherComment).
    if (st.CommentSeenSlot == slot) {
        readRecord(f, qint64(slot) + 2);
        if (commentBytes(f.buffer) != st.CommentSeen)
            st.FieldText[CommentField] =
                readText(f.buffer.data() + FieldOffset(CommentField), FieldTable[CommentField].Width);
    }
    clearBuffer(f);
    for (int i = 0; i < FieldCount; ++i) {
        const FieldDef& d = FieldTable[i];
        char* at = &f.buffer[FieldOffset(i)];
        if (IsNumericType(d.Type)) {
            putNumber(at, st.FieldValue[i]);
        } else {
            putText(at, d.Width, st.FieldText[i]);
            st.FieldText[i] = readText(at, d.Width);
        }
    }
    writeRecord(f, qint64(slot) + 2);
    st.CommentSeen = commentBytes(f.buffer);
    st.CommentSeenSlot = slot;
}

bool WriteTeacherComment(TRecFile& f, int slot, const std::string& text) {
    if (!f.isOpen()) return false;
    checkSlot(slot);
    const int width = FieldTable[CommentField].Width;
    readRecord(f, qint64(slot) + 2);
    const std::string before = commentBytes(f.buffer);
    char* at = &f.buffer[FieldOffset(CommentField)];
    putText(at, width, text);
    bool cut = false;
    // The same text sent again must still count as new for a workstation
    // that read the first one: it goes in with zero bytes for padding
    // instead of blanks. Every reader stops at the first zero byte, so the
    // text reads the same; a text of the full width has no padding to mark
    // and gives up its last character.
    if (!text.empty() && commentBytes(f.buffer) == before) {
        const size_t length = std::min<size_t>(text.size(), size_t(width - 1));
        cut = text.size() >= size_t(width);
        std::memset(at + length, 0, size_t(width) - length);
    }
    writeRecord(f, qint64(slot) + 2);
    return cut;
}
