#pragma once
// The record file as a plain reader sees it: header, counters and every
// student record, read without waiting for (or keeping out) any writer.
#include <QtGlobal>
#include <string>
#include <vector>

namespace vx::tool {

struct RecordSnapshot {
    int recordSize = 0;
    qint32 nextSlot = 0;
    qint32 studentCount = 0;
    std::vector<std::string> records;  // one per slot: its fields, FieldWidthSum bytes
};

// Throws vx::VxError with a message for the teacher: the file cannot be
// opened or read, or it is not a record file.
RecordSnapshot readRecordSnapshot(const std::string& path);

}  // namespace vx::tool
