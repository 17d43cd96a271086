#include "tools/record_snapshot.h"

#include "core/error.h"
#include "core/record_file.h"
#include "system/system_storage.h"

namespace vx::tool {

RecordSnapshot readRecordSnapshot(const std::string& path) {
    OpenResult r = vx::systemStorage().openShared(path, FileAccess::Reader);
    if (r.outcome != OpenOutcome::Opened) throw VxError("cannot open " + path + ": " + r.error);
    RecordHeader h = ReadRecordHeader(*r.file);
    if (!h.valid) throw VxError(path + " is not a record file: " + h.problem);
    RecordSnapshot s;
    s.recordSize = h.recordSize;
    std::string counter(static_cast<size_t>(h.recordSize), '\0');
    qint64 got = r.file->readAt(h.recordSize, &counter[0], h.recordSize);
    if (got < 0) throw VxError("cannot read " + path + ": " + r.file->lastError());
    if (got == h.recordSize) ParseCounters(counter, s.nextSlot, s.studentCount);
    // Only the fields of each record are read: the header may claim records
    // of up to a megabyte, and what a file claims must not decide how much
    // memory the teacher's machine gives it. A file cut short reads its
    // missing bytes as absent, as the program does.
    std::string rec;
    for (int i = 0; i < s.studentCount; ++i) {
        rec.assign(size_t(FieldWidthSum), '\0');
        if (r.file->readAt((2 + qint64(i)) * h.recordSize, &rec[0], FieldWidthSum) < 0)
            throw VxError("cannot read " + path + ": " + r.file->lastError());
        s.records.push_back(rec);
    }
    return s;
}

}  // namespace vx::tool
