#pragma once
// The record file as one workstation knows it: the file's counters and its
// list of students as last read, the signed-in student and that student's
// record, and the actions of a sign-in and a lesson's end on the file. Each
// action works on one opening of the file (TRecFile) that the caller makes
// with open() and closes before the program waits for the student again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_file.h"
#include "core/student_record.h"

namespace vx {

// The class code of a student who gave none.
constexpr const char* NoClass = "[NONE]";

// One student of the list: the class code and the name. The texts of the
// file's fields are held in the entry itself, so that reading the list
// allocates nothing for its students. A longer text (a new student's, given
// before the record cuts it to the field's width) is held beside them.
class StudentEntry {
public:
    StudentEntry() {}  // the bytes stay unset: the texts are empty
    StudentEntry(std::string_view classCode, std::string_view name) { assign(classCode, name); }

    std::string_view classCode() const {
        return codeLength_ <= ClassCodeWidth
                   ? std::string_view(code_, size_t(codeLength_))
                   : std::string_view(longer_).substr(nameLength_ > NameWidth ? size_t(nameLength_) : 0);
    }
    std::string_view name() const {
        return nameLength_ <= NameWidth ? std::string_view(name_, size_t(nameLength_))
                                        : std::string_view(longer_).substr(0, size_t(nameLength_));
    }
    void assign(std::string_view classCode, std::string_view name);

private:
    friend class RecordStore;
    char code_[ClassCodeWidth];
    char name_[NameWidth];
    int codeLength_ = 0;
    int nameLength_ = 0;
    std::string longer_;  // the name, then the class code, of those longer than their fields
};

class RecordStore {
public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // --- the file, as last read --------------------------------------------
    // Bytes of each record of the file in use; 0 until a file was checked.
    int recordSize = 0;
    int nextSlot = 0;
    int studentCount = 0;
    std::vector<StudentEntry> students;    // MaxStudents entries once read
    std::vector<std::string> classCodes;   // in order of first appearance, "[NONE]" first

    // First slot among the studentCount slots whose class code and name are
    // exactly these; -1 when there is none.
    int findStudent(const std::string& classCode, const std::string& name) const;

    // --- the signed-in student ---------------------------------------------
    // The slot whose record record() holds: the student signed in on this
    // workstation, -1 while nobody is.
    int student() const { return slot_; }
    bool signedIn() const { return slot_ >= 0; }
    StudentRecord& record() { return record_; }
    const StudentRecord& record() const { return record_; }
    // Signs the student of `slot` in with `record` as it stands, reading
    // nothing from the file.
    void signIn(int slot, StudentRecord record);
    // Nobody is signed in: a save writes nothing.
    void signOut();

    // Whether a save writes the student's work. Saving is held back while
    // leaving must keep the saved work as it is (the teacher's comment or
    // the resume question open, the wait for the file aborted, a replay
    // stopped short); the student stays signed in meanwhile.
    bool saving() const { return slot_ >= 0 && !savingHeld_; }
    void holdSaving() { savingHeld_ = true; }
    void allowSaving() { savingHeld_ = false; }

    // This workstation's hold on the signed-in student, a byte of the lock
    // file beside the record file: a second workstation signing the same
    // student in is told so. The system drops it when the program ends.
    std::unique_ptr<ByteLock> studentClaim;
    // The student is signed in on another workstation and goes on here
    // without saving, so neither lesson overwrites the other's work.
    bool readOnlyLesson = false;

    // --- actions -------------------------------------------------------------
    // Waits (100 ms steps, telling `wait` of every attempt) until the file
    // at `path` opens for writing in `storage`, then reads the counter record into
    // nextSlot and studentCount, writing "0,0" when there is none. Throws
    // vx::VxError when no record file is in use or the counter record does
    // not hold two integers (the file is closed again). The opening is not
    // open when the program is ending.
    std::unique_ptr<TRecFile> open(const Storage& storage, const std::string& path, const RecordWait& wait = {});
    // Fills students and classCodes from all studentCount records.
    void readStudentList(TRecFile& f);
    // A new student takes slot nextSlot and is signed in there; nextSlot
    // moves on and wraps to 0 after the last slot, so the oldest slot is
    // reused once all are taken.
    void takeNextSlot(const std::string& name, const std::string& classCode);
    void writeCounters(TRecFile& f);
    // A fresh record for the signed-in student's slot (from students and
    // today's date), written and held as record().
    void createRecord(TRecFile& f);
    // A new student in the file: takes the next slot, writes the counters
    // (so that a workstation ending midway leaves the slot taken), the
    // fresh record, and the counters again (the record may have raised
    // studentCount). The student is signed in there.
    void addStudent(TRecFile& f, const std::string& name, const std::string& classCode);
    // Reads the slot's record into record() and signs that student in.
    // Returns the teacher's comment waiting there and leaves the record's
    // comment blank: shown once, the next save writes the field blank
    // (unless the teacher wrote a new one meanwhile). Nothing is shown
    // here, so the file is never held while the student reads.
    std::string loadStudent(TRecFile& f, int slot);
    // Writes record() to the signed-in student's slot; record() then holds
    // what was stored.
    void saveStudent(TRecFile& f);

private:
    int slot_ = -1;
    bool savingHeld_ = false;
    StudentRecord record_;
    // The teacher's comment field of slot commentSeenSlot_, its bytes with
    // their padding, as this program last read or wrote it; other bytes on
    // disk at the next save were written meanwhile by the teacher and are
    // kept (a comment sent again with the same text differs in its padding).
    std::string commentSeen_;
    int commentSeenSlot_ = -1;
    // Storage of the list's last reading, kept so that reading it again
    // allocates nothing.
    std::unique_ptr<char[]> listBytes_;
    qint64 listCapacity_ = 0;
};

}  // namespace vx
