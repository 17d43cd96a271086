#include "core/record_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/error.h"

namespace vx {

namespace {

bool isBlank(unsigned char c) { return c <= 32; }

// The field's text without its padding, into `to`: assigning keeps the
// string's storage from the last reading, so a list read again allocates
// nothing.
void assignText(std::string& to, const char* at, int width) {
    const char* end = static_cast<const char*>(std::memchr(at, 0, static_cast<size_t>(width)));
    int length = end ? static_cast<int>(end - at) : width;
    int from = 0;
    while (from < length && isBlank(static_cast<unsigned char>(at[from]))) ++from;
    while (length > from && isBlank(static_cast<unsigned char>(at[length - 1]))) --length;
    to.assign(at + from, static_cast<size_t>(length - from));
}

void clearBuffer(TRecFile& f) { std::fill(f.buffer.begin(), f.buffer.end(), '\0'); }

}  // namespace

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

int RecordStore::findStudent(const std::string& classCode, const std::string& name) const {
    for (int s = 0; s < studentCount && s < int(students.size()); ++s) {
        if (students[s].classCode == classCode && students[s].name == name) return s;
    }
    return -1;
}

void RecordStore::signIn(int slot, StudentRecord record) {
    slot_ = slot;
    savingHeld_ = false;
    record_ = std::move(record);
}

void RecordStore::signOut() {
    slot_ = -1;
    savingHeld_ = false;
}

std::unique_ptr<TRecFile> RecordStore::open(const Storage& storage, const std::string& path, const RecordWait& wait) {
    if (recordSize < FieldWidthSum || recordSize > MaxRecordSize) throw VxError("No record file is in use");
    auto f = std::make_unique<TRecFile>();
    f->recordSize = recordSize;
    f->buffer.assign(static_cast<size_t>(f->recordSize) + 1, '\0');

    OpenResult r = OpenWithRetry(storage, path, FileAccess::Writer, [&wait](const OpenResult& attempt) {
        if (attempt.outcome == OpenOutcome::Opened) {
            if (wait.opened) wait.opened();
        } else if (wait.refused) {
            wait.refused(attempt);
        }
    });
    if (r.outcome != OpenOutcome::Opened) return f;  // the program is ending
    f->file = std::move(r.file);

    qint32 next = 0;
    qint32 count = 0;
    if (ReadRecord(*f, 1)) {
        ParseCounters(f->buffer, next, count);
    } else {
        clearBuffer(*f);
        std::memcpy(&f->buffer[0], "0,0", 3);
        WriteRecord(*f, 1);
    }
    nextSlot = next;
    studentCount = count;
    return f;
}

void RecordStore::readStudentList(TRecFile& f) {
    if (!f.isOpen()) return;
    if (students.size() < size_t(MaxStudents)) students.resize(MaxStudents);
    classCodes.assign(1, NoClass);
    // The class codes seen so far, by a hash of their bytes: the table holds an
    // index into classCodes, -1 when free. A school has a few dozen classes,
    // so the table stays small and mostly empty.
    std::vector<int> codeTable(256, -1);
    auto slotOf = [&](const std::string& code) {
        uint32_t h = 2166136261u;  // FNV-1a
        for (unsigned char c : code) h = (h ^ c) * 16777619u;
        size_t i = h & (codeTable.size() - 1);
        while (codeTable[i] >= 0 && classCodes[size_t(codeTable[i])] != code) i = (i + 1) & (codeTable.size() - 1);
        return i;
    };
    codeTable[slotOf(classCodes[0])] = 0;
    const int count = std::min(studentCount, MaxStudents);
    // All records in a few large reads, not one system call per field, into
    // a buffer kept from one reading to the next.
    const int perRead = std::max(1, (1 << 20) / f.recordSize);
    f.moved = 0;
    const int nameAt = FieldOffset(NameField), nameWidth = FieldTable[NameField].Width;
    const int classAt = FieldOffset(ClassCodeField), classWidth = FieldTable[ClassCodeField].Width;
    for (int first = 0; first < count; first += perRead) {
        const int n = std::min(perRead, count - first);
        const qint64 length = qint64(n) * f.recordSize;
        if (listBytes_.size() < size_t(length)) listBytes_.resize(size_t(length));
        qint64 got = f.file->readAt(qint64(first + 2) * f.recordSize, listBytes_.data(), length);
        if (got < 0)
            throw VxError("Unable to read the student records of " + f.file->path() + ": " + f.file->lastError());
        f.moved = got == length ? 1 : 0;
        // Records past the file's end read as empty, never as an earlier read.
        if (got < length) std::memset(listBytes_.data() + got, 0, size_t(length - got));
        for (int i = 0; i < n; ++i) {
            const char* rec = listBytes_.data() + qint64(i) * f.recordSize;
            StudentEntry& e = students[size_t(first + i)];
            assignText(e.name, rec + nameAt, nameWidth);
            assignText(e.classCode, rec + classAt, classWidth);
            const size_t slot = slotOf(e.classCode);
            if (codeTable[slot] >= 0) continue;
            if (classCodes.size() * 2 >= codeTable.size()) {
                // Half full: twice the room, every code placed again.
                codeTable.assign(codeTable.size() * 2, -1);
                for (size_t c = 0; c < classCodes.size(); ++c) codeTable[slotOf(classCodes[c])] = int(c);
            }
            codeTable[slotOf(e.classCode)] = int(classCodes.size());
            classCodes.push_back(e.classCode);
        }
    }
}

void RecordStore::takeNextSlot(const std::string& name, const std::string& classCode) {
    if (students.size() < size_t(MaxStudents)) students.resize(MaxStudents);
    const int slot = nextSlot >= 0 && nextSlot < MaxStudents ? nextSlot : 0;
    slot_ = slot;
    savingHeld_ = false;
    students[size_t(slot)] = StudentEntry{classCode, name};
    nextSlot = slot + 1 < MaxStudents ? slot + 1 : 0;
}

void RecordStore::writeCounters(TRecFile& f) {
    if (!f.isOpen()) return;
    const std::string text = std::to_string(nextSlot) + "," + std::to_string(studentCount);
    clearBuffer(f);
    std::memcpy(&f.buffer[0], text.data(), text.size());
    WriteRecord(f, 1);
}

void RecordStore::createRecord(TRecFile& f) {
    if (!f.isOpen()) return;
    const int slot = slot_;
    CheckSlot(slot);
    if (students.size() < size_t(MaxStudents)) students.resize(MaxStudents);
    const StudentEntry& who = students[size_t(slot)];
    clearBuffer(f);
    EncodeStudentRecord(NewStudentRecord(who.name, who.classCode, TodayDayNumber()), &f.buffer[0]);
    WriteRecord(f, qint64(slot) + 2);
    record_ = DecodeStudentRecord(f.buffer);
    commentSeen_ = RecordCommentBytes(f.buffer);
    commentSeenSlot_ = slot;
    if (slot >= studentCount) studentCount = slot + 1;
}

std::string RecordStore::loadStudent(TRecFile& f, int slot) {
    if (!f.isOpen()) return std::string();
    CheckSlot(slot);
    ReadRecord(f, qint64(slot) + 2);
    record_ = DecodeStudentRecord(f.buffer);
    slot_ = slot;
    savingHeld_ = false;
    commentSeen_ = RecordCommentBytes(f.buffer);
    commentSeenSlot_ = slot;
    std::string comment;
    comment.swap(record_.comment);
    return comment;
}

void RecordStore::saveStudent(TRecFile& f) {
    if (!f.isOpen()) return;
    const int slot = slot_;
    CheckSlot(slot);
    // The records tool writes a teacher's comment under the same writer's
    // hold while the student may be in a lesson: a comment that arrived since
    // this program read the record is kept for the next sign-in instead of
    // being overwritten with the lesson's blank one.
    // The field's bytes are compared, not its text: the tool marks a comment
    // sent again with the same text by its padding (see WriteTeacherComment).
    if (commentSeenSlot_ == slot) {
        ReadRecord(f, qint64(slot) + 2);
        if (RecordCommentBytes(f.buffer) != commentSeen_) record_.comment = RecordText(f.buffer, CommentField);
    }
    clearBuffer(f);
    EncodeStudentRecord(record_, &f.buffer[0]);
    // What was stored: texts cut to their widths, without surrounding blanks.
    record_ = DecodeStudentRecord(f.buffer);
    WriteRecord(f, qint64(slot) + 2);
    commentSeen_ = RecordCommentBytes(f.buffer);
    commentSeenSlot_ = slot;
}

}  // namespace vx
