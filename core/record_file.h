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
#include <optional>
#include <string>

#include "core/storage.h"
#include "core/student_record.h"

namespace vx {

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
// RecordStore::open does (count from at most five digits, lowered to
// MaxStudents; a NextSlot outside the slots becomes StudentCount, or 0
// when every slot is used). Throws vx::VxError
// "'%s' is not a valid integer value" when either is not an integer.
void ParseCounters(const std::string& record, qint32& nextSlot, qint32& studentCount);

// The lock file beside the record file that holds one byte per student
// slot while that student is signed in somewhere: the record file's path
// with ".LCK" for its ".TLN".
std::string StudentLockPath(const std::string& recordFile);

// How an opening of the record file waits while the file is held
// elsewhere: `refused` is told of every failed attempt (to show the wait box
// unless it is shown, and why the file cannot be had when it is not simply
// in use), `opened` of the attempt that succeeds (to close it if it is
// shown). Either may be empty.
struct RecordWait {
    std::function<void(const OpenResult& attempt)> refused;
    std::function<void()> opened;
};

// The retry loop of every wait for the record file: tries the open in
// `storage`, and after each failure calls `afterAttempt` (if set), pauses
// 100 ms while events are processed and tries again; `afterAttempt` also
// sees the successful attempt. Returns an unopened result only when the
// program is ending.
OpenResult OpenWithRetry(const Storage& storage, const std::string& path, FileAccess access,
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

namespace vx {

// Throws vx::VxError for a slot outside the table.
void CheckSlot(int slot);
// Reads record n of the opening into its buffer. Bytes beyond the end of the
// file read as zero bytes (absent); an input/output error throws
// vx::VxError. Returns whether the whole record was there.
bool ReadRecord(TRecFile& f, qint64 n);
// Writes the buffer as record n; an input/output error throws vx::VxError.
void WriteRecord(TRecFile& f, qint64 n);

}  // namespace vx

void CloseRecordFile(TRecFile& f);
// A field of the record last read, by name or number; empty when the table
// has no such field.
std::optional<std::string> FieldByName(const TRecFile& f, const std::string& name);
std::optional<std::string> TextField(const TRecFile& f, int field);
std::optional<qint32> NumberField(const TRecFile& f, int field);
// The teacher's tools: puts `text` into the slot's comment field and writes
// the record, so that it counts as a new comment for a workstation that
// read the old one even when the text is the same. Returns whether the text
// lost its last character for that.
bool WriteTeacherComment(TRecFile& f, int slot, const std::string& text);
