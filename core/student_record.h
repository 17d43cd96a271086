#pragma once
// One student's record of the record file: the field table every reader of
// the file shares, and the record as one value with its fields by role,
// encoded to and decoded from the record's bytes.
//
// A record's data is FieldWidthSum bytes, the fields packed in table order:
// texts padded with blanks to their width, numbers as 32-bit little-endian
// integers, viewer entries taking no bytes.
#include <QtGlobal>
#include <string>

namespace vx {

// Number of student slots a record file holds.
constexpr int MaxStudents = 1000;

struct FieldDef {
    const char* Name;
    quint8 Type;
    quint8 Flag;   // written for the teacher's tools; not interpreted here
    quint8 Width;  // bytes in a student record; 0 for a viewer entry
};

// Type codes: 1 the student's name, 2 the class code, 3 a day number, 4-7
// numbers starting at 0, 9 the teacher's comment, 10 a path, 11 a viewer
// entry ("caption,program", no data), 0 the end of the table.
constexpr int FieldCount = 11;
extern const FieldDef FieldTable[FieldCount];
constexpr int FieldWidthSum = 826;  // bytes of one record's data

// Field numbers of the table, for callers that name a field by its role.
enum Field {
    NameField = 0,
    ClassCodeField = 1,
    CommentField = 2,
    DateField = 3,
    RoundsField = 4,
    ProgressField = 5,
    PositionTotalField = 6,
    HoldField = 7,
    WPField = 9,
};

int FieldOffset(int field);
bool IsNumericType(int type);  // types 3 to 7 hold a 32-bit integer
// Number of the field with exactly that name, -1 when the table lacks it.
int FieldNumber(const std::string& name);

// The text rule and the number rule of a student record held in `record`
// (at least FieldWidthSum bytes; a shorter one reads as empty).
std::string RecordText(const std::string& record, int field);
qint32 RecordNumber(const std::string& record, int field);
// Puts `text` into a text field of the record at `record`, cut to the
// field's width and padded with blanks.
void PutRecordText(char* record, int field, const std::string& text);
// The comment field's bytes as they stand, padding included.
std::string RecordCommentBytes(const std::string& record);

// A student's record by role. Texts are single-byte, as stored: a text read
// from a record ends at its first zero byte and has no bytes 0 to 32 at
// either end; a text written is cut to its field's width.
struct StudentRecord {
    std::string name;           // "Name"
    std::string classCode;      // "Class code"
    std::string comment;        // "Comment for student": the teacher's, shown once
    qint32 lastPlayed = 0;      // "Date last played": a day number (DayNumber)
    qint32 rounds = 0;          // "Total rounds": lessons started
    qint32 progress = 0;        // "Progress": where the lesson was left, 0 for none
    qint32 positionTotal = 0;   // "PT"
    std::string holdFile;       // "Hold": the saved work's file
    std::string paragraphFile;  // "WP": the finished paragraph's file

    bool operator==(const StudentRecord& other) const;
    bool operator!=(const StudentRecord& other) const { return !(*this == other); }
};

// Writes the record's FieldWidthSum bytes at `to`.
void EncodeStudentRecord(const StudentRecord& record, char* to);
std::string EncodeStudentRecord(const StudentRecord& record);
// Reads the record from FieldWidthSum bytes at `from`.
StudentRecord DecodeStudentRecord(const char* from);
// The same from a record's bytes; a shorter string reads as an empty record.
StudentRecord DecodeStudentRecord(const std::string& bytes);

// The record a new student starts with: name and class code, today's day
// number, every other field blank or 0.
StudentRecord NewStudentRecord(const std::string& name, const std::string& classCode, qint32 today);

}  // namespace vx
