/*
 * Converts student records between StudentRecord and a fixed-width row of bytes. The widths in
 * FieldTable decide where each field lies, and all access goes through the offsets summed from
 * them. Encoding and decoding walk the table and ask numberOf, then textOf, which member belongs
 * to a field. The functions named Record... and PutRecordText work on single fields of the raw
 * bytes, without decoding the rest.
 */
#include "core/student_record.h"

#include <algorithm>
#include <cstring>

namespace vx {

// The order and widths are the byte layout itself: changing a row moves every field after it, and
// records already stored would be misread. The entries of width 0 take no bytes.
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

struct Offsets {
    int at[FieldCount + 1] = {};
    Offsets() {
        // Each offset is the previous one plus its width: 0, 30, 45, 300 and so on. The extra last
        // slot holds the total width.
        for (int i = 0; i < FieldCount; ++i) at[i + 1] = at[i] + FieldTable[i].Width;
    }
};
const Offsets& offsets() {
    static const Offsets o;
    return o;
}

// Takes an unsigned value so that bytes above 127 count as text, not as negative numbers below 32.
bool isBlank(unsigned char c) { return c <= 32; }

// The text rule of the file: up to the first zero byte or the field's width,
// without leading and trailing bytes 0 to 32.
std::string readText(const char* at, int width) {
    // The search is bounded by the width because a full field has no zero byte, and the next field
    // follows directly.
    const char* end = static_cast<const char*>(std::memchr(at, 0, static_cast<size_t>(width)));
    int length = end ? static_cast<int>(end - at) : width;
    int first = 0;
    while (first < length && isBlank(static_cast<unsigned char>(at[first]))) ++first;
    while (length > first && isBlank(static_cast<unsigned char>(at[length - 1]))) --length;
    return std::string(at + first, at + length);
}

// Text longer than the field is cut at its width, and no zero byte is added. "Ann" in a field of
// 30 becomes three letters and 27 blanks.
void putText(char* at, int width, const std::string& text) {
    int n = std::min<int>(width, static_cast<int>(text.size()));
    std::memcpy(at, text.data(), static_cast<size_t>(n));
    std::memset(at + n, ' ', static_cast<size_t>(width - n));
}

qint32 readNumber(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    // Puts the number together lowest byte first, whatever the machine's own byte order or
    // alignment: 2C 01 00 00 gives 300. Widening each byte before the shift keeps the top one from
    // overflowing a signed int.
    quint32 v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    return static_cast<qint32>(v);
}

void putNumber(char* at, qint32 value) {
    // Shifting the unsigned form gives defined bytes for negative numbers too; -1 becomes four FF
    // bytes, which readNumber turns back into -1.
    auto v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The member that holds a field of the table; null for a viewer entry.
template <typename Record>
auto* textOf(Record& r, int field) {
    switch (field) {
    case NameField: return &r.name;
    case ClassCodeField: return &r.classCode;
    case CommentField: return &r.comment;
    case HoldField: return &r.holdFile;
    case WPField: return &r.paragraphFile;
    // Numeric fields end here as well. The cast gives every return the same type, const or not as
    // the record is, which the deduced return type requires.
    default: return static_cast<decltype(&r.name)>(nullptr);
    }
}

// The counterpart of textOf: null for text fields and viewer entries, which is how the encoding
// loops tell the kinds apart.
template <typename Record>
auto* numberOf(Record& r, int field) {
    switch (field) {
    case DateField: return &r.lastPlayed;
    case RoundsField: return &r.rounds;
    case ProgressField: return &r.progress;
    case PositionTotalField: return &r.positionTotal;
    default: return static_cast<decltype(&r.rounds)>(nullptr);
    }
}

}  // namespace

// Does not check its argument, so callers test the field first. FieldCount itself is allowed and
// gives the total width.
int FieldOffset(int field) { return offsets().at[field]; }

bool IsNumericType(int type) { return type >= 3 && type <= 7; }

int FieldNumber(const std::string& name) {
    for (int i = 0; i < FieldCount; ++i)
        if (name == FieldTable[i].Name) return i;
    // RecordText, RecordNumber and PutRecordText all accept this -1 and then do nothing or return
    // an empty value or 0.
    return -1;
}

std::string RecordText(const std::string& record, int field) {
    if (field < 0 || field >= FieldCount || record.size() < size_t(FieldWidthSum)) return std::string();
    return readText(record.data() + FieldOffset(field), FieldTable[field].Width);
}

qint32 RecordNumber(const std::string& record, int field) {
    // The width test keeps the four-byte read inside the field. A result of 0 can therefore mean a
    // refused request as well as a stored zero.
    if (field < 0 || field >= FieldCount || FieldTable[field].Width < 4 || record.size() < size_t(FieldWidthSum))
        return 0;
    return readNumber(record.data() + FieldOffset(field));
}

// The caller must supply a whole record, as no size is passed. Padding wipes the rest of a longer
// old text. Numeric fields are refused because letters would overwrite their binary value.
void PutRecordText(char* record, int field, const std::string& text) {
    if (field < 0 || field >= FieldCount || IsNumericType(FieldTable[field].Type)) return;
    putText(record + FieldOffset(field), FieldTable[field].Width, text);
}

// Unlike RecordText this keeps the padding and any bytes after a zero, so the result has the
// field's full 255 bytes.
std::string RecordCommentBytes(const std::string& record) {
    if (record.size() < size_t(FieldWidthSum)) return std::string();
    return record.substr(size_t(FieldOffset(CommentField)), FieldTable[CommentField].Width);
}

// Compares the members as they are, not their stored form: "Ann" and "Ann " differ here although
// both encode to the same bytes.
bool StudentRecord::operator==(const StudentRecord& o) const {
    return name == o.name && classCode == o.classCode && comment == o.comment && lastPlayed == o.lastPlayed &&
           rounds == o.rounds && progress == o.progress && positionTotal == o.positionTotal &&
           holdFile == o.holdFile && paragraphFile == o.paragraphFile;
}

// The buffer must have room for FieldWidthSum bytes. Viewer entries have neither kind of member
// and are passed over.
void EncodeStudentRecord(const StudentRecord& record, char* to) {
    for (int i = 0; i < FieldCount; ++i) {
        char* at = to + FieldOffset(i);
        if (const qint32* number = numberOf(record, i)) putNumber(at, *number);
        else if (const std::string* text = textOf(record, i)) putText(at, FieldTable[i].Width, *text);
    }
}

std::string EncodeStudentRecord(const StudentRecord& record) {
    std::string bytes(size_t(FieldWidthSum), '\0');
    EncodeStudentRecord(record, &bytes[0]);
    return bytes;
}

// Text comes back trimmed and possibly cut, so a record need not equal the one that was encoded.
StudentRecord DecodeStudentRecord(const char* from) {
    StudentRecord r;
    for (int i = 0; i < FieldCount; ++i) {
        const char* at = from + FieldOffset(i);
        if (qint32* number = numberOf(r, i)) *number = readNumber(at);
        else if (std::string* text = textOf(r, i)) *text = readText(at, FieldTable[i].Width);
    }
    return r;
}

StudentRecord DecodeStudentRecord(const std::string& bytes) {
    // A short buffer gives a default record and no error; callers that must tell the two apart
    // have to check the size themselves.
    if (bytes.size() < size_t(FieldWidthSum)) return StudentRecord();
    return DecodeStudentRecord(bytes.data());
}

// Members not set here keep the defaults of StudentRecord. The date is stored as passed in; no
// clock is read.
StudentRecord NewStudentRecord(const std::string& name, const std::string& classCode, qint32 today) {
    StudentRecord r;
    r.name = name;
    r.classCode = classCode;
    r.lastPlayed = today;
    return r;
}

}  // namespace vx
