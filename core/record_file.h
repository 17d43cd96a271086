#pragma once
// The school's record file: a text header that names every field, a counter
// record, and one fixed-size record per student slot. Other programs (the
// teacher's viewers) read the same file, so the layout is fixed to the byte.
//
// Record n starts at byte n * RecordSize:
//   0      header: "Talorin", the program directory, one line per field
//          (type, flag, width as raw bytes, then the name), three zero
//          bytes, the record size in digits; each line ends in CR LF
//   1      counter record: "<NextSlot>,<StudentCount>" and a zero byte
//   2 + s  the student of slot s, the fields packed at their offsets
//
// One TRecFile is one opening of the file for one user action: open, a few
// reads and writes, close. The opening is the writer's hold on the shared
// file; the file never stays open while the program waits for the student.
#include <QDate>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_lock.h"

namespace vx {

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

// Lines 1 to 4 of the header (without the size line).
std::string RecordHeaderLines(const std::string& programDir);
// Record size of a file whose header lines 1 to 4 take `headerLength` bytes:
// the size line (at most four digits and CR LF) must fit in record 0 too.
int RecordSizeFor(int headerLength);
// The whole header record of a new file: lines 1 to 5, zero bytes up to the
// record size.
std::string NewRecordHeader(const std::string& programDir);

// What a header says, read the way every reader of the file must read it:
// the three bytes before a field's name are bytes, even 10 or 13.
struct RecordHeader {
    bool valid = false;
    std::string problem;  // why it is not a record file of this layout
    std::string programDir;
    int recordSize = 0;
};
// Largest record size accepted from a header written by another program.
constexpr int MaxRecordSize = 1 << 20;
// Checks signature, field table (types, widths, names; not flags), end line
// and record size. `bytes` is the start of the file (at least the header).
RecordHeader ParseRecordHeader(const std::string& bytes);
// Reads and checks the header of an open file.
RecordHeader ReadRecordHeader(SharedFile& file);

// Whole days since 30 December 1899 (day 0) in the local calendar.
qint32 DayNumber(const QDate& date);
qint32 TodayDayNumber();
QDate DateOfDayNumber(qint32 day);

// Reads the counter record's "<NextSlot>,<StudentCount>" the way
// OpenRecordFile does (count from at most five digits, lowered to
// MaxStudents; a NextSlot outside the slots becomes StudentCount, or 0
// when every slot is used). Throws vx::VxError
// "'%s' is not a valid integer value" when either is not an integer.
void ParseCounters(const std::string& record, qint32& nextSlot, qint32& studentCount);

// The text rule and the number rule of a student record held in `record`
// (at least FieldWidthSum bytes).
std::string RecordText(const std::string& record, int field);
qint32 RecordNumber(const std::string& record, int field);

// The lock file beside the record file that holds one byte per student
// slot while that student is signed in somewhere: the record file's path
// with ".LCK" for its ".TLN".
std::string StudentLockPath(const std::string& recordFile);

// A new student takes slot NextSlot; NextSlot moves on and wraps to 0 after
// the last slot, so the oldest slot is reused once all are taken.
void TakeNextSlot(const std::string& name, const std::string& classCode);

// --- hooks the windows fill in ---------------------------------------------
// OpenRecordFile calls `refused` after every failed attempt (show the wait
// box unless it is shown, and why the file cannot be had when it is not
// simply in use) and `opened` after the attempt that succeeds (close it if
// it is shown).
struct RecordWaitHooks {
    std::function<void(const OpenResult& attempt)> refused;
    std::function<void()> opened;
};
void setRecordWaitHooks(RecordWaitHooks hooks);
// "Can't locate field" and the like: text and caption.
void setRecordMessageHook(std::function<void(const std::string& text, const std::string& caption)> hook);

// The retry loop of every wait for the record file: tries the open, and after
// each failure calls `afterAttempt` (if set), waits 100 ms while processing
// events and tries again; `afterAttempt` also sees the successful attempt.
// Returns an unopened result only when the program is ending.
OpenResult OpenWithRetry(const std::string& path, FileAccess access,
                         const std::function<void(const OpenResult&)>& afterAttempt);

}  // namespace vx

class TRecFile {
public:
    TRecFile() = default;
    ~TRecFile();
    TRecFile(const TRecFile&) = delete;
    TRecFile& operator=(const TRecFile&) = delete;

    // False when the open was given up because the program is ending; then
    // every operation on it leaves the file and the state alone.
    bool isOpen() const { return file != nullptr; }

    std::unique_ptr<vx::SharedFile> file;
    std::string buffer;  // RecordSize + 1 bytes: the record last read or about to be written
    int recordSize = 0;
    int moved = 0;       // whole records moved by the last read or write
};

// Waits (100 ms steps, with the wait box) until the file RecordDir opens for
// writing, then reads the counter record into NextSlot and StudentCount,
// writing "0,0" when there is none. Throws vx::VxError when the counter
// record does not hold two integers (the file is closed again).
std::unique_ptr<TRecFile> OpenRecordFile();
void CloseRecordFile(TRecFile& f);
// Fills Students and ClassCodes from all StudentCount records.
void ReadStudentList(TRecFile& f);
std::string FieldByName(TRecFile& f, const std::string& name);
std::string TextField(TRecFile& f, int field);
qint32 NumberField(TRecFile& f, int field);
void WriteCounters(TRecFile& f);
// A fresh record for slot CurrentStudent (from Students and today's date).
void CreateRecord(TRecFile& f);
// Reads the slot's record into FieldText and FieldValue, the teacher's
// comment included; it shows nothing, so the file is never held while the
// student reads.
void LoadStudent(TRecFile& f, int slot);
// The comment waiting in the loaded record, taken out of FieldText: shown
// once, the next save writes the field blank (unless the teacher wrote a
// new one meanwhile).
std::string TakeTeacherComment();
void SaveStudent(TRecFile& f, int slot);
// The teacher's tools: puts `text` into the slot's comment field and writes
// the record, so that it counts as a new comment for a workstation that
// read the old one even when the text is the same. Returns whether the text
// lost its last character for that.
bool WriteTeacherComment(TRecFile& f, int slot, const std::string& text);
