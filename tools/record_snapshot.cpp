#include "tools/record_snapshot.h"

#include "platform/error.h"
#include "platform/filelock.h"
#include "records/recfile.h"

namespace vx::tool {

RecordSnapshot readRecordSnapshot(const std::string& path) {
    OpenResult r = openSharedFile(path, FileAccess::Reader);
    if (r.outcome != OpenOutcome::Opened) throw VxError("cannot open " + path + ": " + r.error);
    RecordHeader h = ReadRecordHeader(*r.file);
    if (!h.valid) throw VxError(path + " is not a record file: " + h.problem);
    RecordSnapshot s;
    s.recordSize = h.recordSize;
    std::string counter(static_cast<size_t>(h.recordSize), '\0');
    qint64 got = r.file->readAt(h.recordSize, &counter[0], h.recordSize);
    if (got < 0) throw VxError("cannot read " + path + ": " + r.file->lastError());
    if (got == h.recordSize) ParseCounters(counter, s.nextSlot, s.studentCount);
    // A file cut short reads its missing bytes as absent, as the program does.
    std::string block(size_t(s.studentCount) * size_t(h.recordSize), '\0');
    if (!block.empty() && r.file->readAt(2 * qint64(h.recordSize), &block[0], qint64(block.size())) < 0)
        throw VxError("cannot read " + path + ": " + r.file->lastError());
    for (int i = 0; i < s.studentCount; ++i)
        s.records.push_back(block.substr(size_t(i) * size_t(h.recordSize), size_t(h.recordSize)));
    return s;
}

}  // namespace vx::tool
