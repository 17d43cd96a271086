#include "core/record_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/error.h"

namespace vx {

namespace {

// Where a field's text lies by the text rule of the file: up to the first
// zero byte or the field's width, without bytes 0 to 32 at either end.
struct TextSpan {
    int from = 0;
    int length = 0;
};

// The bits of the first `width` bytes at `at` (at most 32): `zero` for zero
// bytes, `text` for bytes above 32. Reads 32 bytes at `at` whatever the
// width: the caller makes sure they are there.
inline void byteMasks(const char* at, int width, uint32_t& zero, uint32_t& text) {
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const __m128i nul = _mm_setzero_si128();
    const __m128i blank = _mm_set1_epi8(32);
    auto bits = [](__m128i a, __m128i b) {
        return uint32_t(_mm_movemask_epi8(a)) | uint32_t(_mm_movemask_epi8(b)) << 16;
    };
    zero = bits(_mm_cmpeq_epi8(low, nul), _mm_cmpeq_epi8(high, nul));
    // A byte at most 32 leaves the unsigned maximum with 32 at 32.
    text = ~bits(_mm_cmpeq_epi8(_mm_max_epu8(low, blank), blank), _mm_cmpeq_epi8(_mm_max_epu8(high, blank), blank));
#else
    zero = 0;
    text = 0;
    for (int i = 0; i < 32; ++i) {
        const auto c = static_cast<unsigned char>(at[i]);
        zero |= uint32_t(c == 0) << i;
        text |= uint32_t(c > 32) << i;
    }
#endif
    const uint32_t field = width >= 32 ? ~0u : (1u << width) - 1;
    zero &= field;
    text &= field;
}

inline TextSpan textSpan(const char* at, int width) {
    TextSpan span;
    if (width > 32) {
        // Wider than the list's fields: the byte-wise rule.
        const char* end = static_cast<const char*>(std::memchr(at, 0, static_cast<size_t>(width)));
        int length = end ? static_cast<int>(end - at) : width;
        while (span.from < length && static_cast<unsigned char>(at[span.from]) <= 32) ++span.from;
        while (length > span.from && static_cast<unsigned char>(at[length - 1]) <= 32) --length;
        span.length = length - span.from;
        return span;
    }
    uint32_t zero = 0, text = 0;
    byteMasks(at, width, zero, text);
    if (zero) text &= (zero & (~zero + 1)) - 1;  // the bytes before the first zero byte
    if (!text) return span;
    span.from = __builtin_ctz(text);
    span.length = 32 - __builtin_clz(text) - span.from;
    return span;
}

// The class codes of one reading of the list, by their bytes (at most 15,
// as the field holds): an open-addressing table of indexes into classCodes.
// A school has a few dozen classes, so it stays small and mostly empty.
struct ClassIndex {
    struct Entry {
        uint64_t low = 0, high = 0;
        int length = -1;  // -1: free
    };
    std::vector<Entry> table = std::vector<Entry>(64);
    int used = 0;

    // The key of a code of at most 16 bytes: its bytes, zero bytes after
    // them. Reads 16 bytes at `code`: the caller makes sure they are there.
    static void key(const char* code, int length, uint64_t& low, uint64_t& high) {
        std::memcpy(&low, code, 8);
        std::memcpy(&high, code + 8, 8);
        auto keep = [](uint64_t word, int bytes) {
            return bytes >= 8 ? word : bytes <= 0 ? 0 : word & ((uint64_t(1) << (8 * bytes)) - 1);
        };
        low = keep(low, length);
        high = keep(high, length - 8);
    }
    int bits = 6;  // table.size() is 1 << bits
    // The top bits of a product, which depend on every byte of the key.
    size_t slotOf(uint64_t low, uint64_t high, int length) const {
        const uint64_t h = (low ^ (high * 0xC2B2AE3D27D4EB4Full) ^ uint64_t(length)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> (64 - bits));
    }
    // Enters the code (see key()); false when it was there already.
    bool insert(const char* code, int length) {
        if (length > 16) length = 16;  // never for the class code field
        uint64_t low, high;
        key(code, length, low, high);
        size_t i = slotOf(low, high, length);
        while (table[i].length >= 0) {
            const Entry& e = table[i];
            if (e.length == length && e.low == low && e.high == high) return false;
            i = (i + 1) & (table.size() - 1);
        }
        table[i] = Entry{low, high, length};
        if (++used * 2 > int(table.size())) {
            // Half full: twice the room, every code placed again.
            std::vector<Entry> old(table.size() * 2);
            old.swap(table);
            ++bits;
            for (const Entry& e : old) {
                if (e.length < 0) continue;
                size_t j = slotOf(e.low, e.high, e.length);
                while (table[j].length >= 0) j = (j + 1) & (table.size() - 1);
                table[j] = e;
            }
        }
        return true;
    }
};

void clearBuffer(TRecFile& f) { std::fill(f.buffer.begin(), f.buffer.end(), '\0'); }

}  // namespace

void StudentEntry::assign(std::string_view classCode, std::string_view name) {
    longer_.clear();
    codeLength_ = int(classCode.size());
    nameLength_ = int(name.size());
    if (name.size() <= size_t(NameWidth))
        std::memcpy(name_, name.data(), name.size());
    else
        longer_.append(name);
    if (classCode.size() <= size_t(ClassCodeWidth))
        std::memcpy(code_, classCode.data(), classCode.size());
    else
        longer_.append(classCode);
}

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

int RecordStore::findStudent(const std::string& classCode, const std::string& name) const {
    for (int s = 0; s < studentCount && s < int(students.size()); ++s) {
        if (students[s].classCode() == classCode && students[s].name() == name) return s;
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
    // A school has a few dozen classes: room for them all, made once.
    if (classCodes.capacity() < 64) classCodes.reserve(64);
    classCodes.assign(1, NoClass);
    ClassIndex codes;
    char none[16] = {};
    std::memcpy(none, NoClass, std::strlen(NoClass));
    codes.insert(none, int(std::strlen(NoClass)));
    const int count = std::min(studentCount, MaxStudents);
    // All records in one read for every slot of the table (a megabyte holds
    // them all at the size this program writes), not one system call per
    // field, into storage kept from one reading to the next and not cleared
    // first: what the read does not fill is cleared after it.
    const int perRead = std::max(1, (1 << 20) / f.recordSize);
    f.moved = 0;
    const int nameAt = FieldOffset(NameField);
    const int classAt = FieldOffset(ClassCodeField);
    for (int first = 0; first < count; first += perRead) {
        const int n = std::min(perRead, count - first);
        const qint64 length = qint64(n) * f.recordSize;
        if (listCapacity_ < length) {
            listBytes_.reset(new char[size_t(length)]);
            listCapacity_ = length;
        }
        char* bytes = listBytes_.get();
        qint64 got = f.file->readAt(qint64(first + 2) * f.recordSize, bytes, length);
        if (got < 0)
            throw VxError("Unable to read the student records of " + f.file->path() + ": " + f.file->lastError());
        f.moved = got == length ? 1 : 0;
        // Records past the file's end read as empty, never as an earlier read.
        if (got < length) std::memset(bytes + got, 0, size_t(length - got));
        for (int i = 0; i < n; ++i) {
            const char* rec = bytes + qint64(i) * f.recordSize;
            // The records are far apart: those a few ahead are fetched while
            // this one is read.
            if (i + 8 < n) __builtin_prefetch(rec + 8 * qint64(f.recordSize) + nameAt);
            // Both fields lie in the first 62 bytes of a record of at least
            // FieldWidthSum bytes: the 32-byte reads of their bytes, the
            // 16-byte read of the class code's key and the copies of a
            // field's width from where its text starts stay in it.
            const TextSpan name = textSpan(rec + nameAt, NameWidth);
            const TextSpan code = textSpan(rec + classAt, ClassCodeWidth);
            StudentEntry& e = students[size_t(first + i)];
            std::memcpy(e.name_, rec + nameAt + name.from, size_t(NameWidth));
            std::memcpy(e.code_, rec + classAt + code.from, size_t(ClassCodeWidth));
            e.nameLength_ = name.length;
            e.codeLength_ = code.length;
            if (codes.insert(rec + classAt + code.from, code.length)) classCodes.emplace_back(e.classCode());
        }
    }
}

void RecordStore::takeNextSlot(const std::string& name, const std::string& classCode) {
    if (students.size() < size_t(MaxStudents)) students.resize(MaxStudents);
    const int slot = nextSlot >= 0 && nextSlot < MaxStudents ? nextSlot : 0;
    slot_ = slot;
    savingHeld_ = false;
    students[size_t(slot)].assign(classCode, name);
    nextSlot = slot + 1 < MaxStudents ? slot + 1 : 0;
}

void RecordStore::writeCounters(TRecFile& f) {
    if (!f.isOpen()) return;
    const std::string text = std::to_string(nextSlot) + "," + std::to_string(studentCount);
    clearBuffer(f);
    std::memcpy(&f.buffer[0], text.data(), text.size());
    WriteRecord(f, 1);
}

void RecordStore::addStudent(TRecFile& f, const std::string& name, const std::string& classCode) {
    takeNextSlot(name, classCode);
    writeCounters(f);
    createRecord(f);
    writeCounters(f);
}

void RecordStore::createRecord(TRecFile& f) {
    if (!f.isOpen()) return;
    const int slot = slot_;
    CheckSlot(slot);
    if (students.size() < size_t(MaxStudents)) students.resize(MaxStudents);
    const StudentEntry& who = students[size_t(slot)];
    clearBuffer(f);
    EncodeStudentRecord(NewStudentRecord(std::string(who.name()), std::string(who.classCode()), TodayDayNumber()),
                        &f.buffer[0]);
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
