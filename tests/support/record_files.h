#pragma once
// The one way tests write a record file with students in it: the header
// discovery writes for a new file, then each student added in the next slot
// the way the new-student window adds one, all through the record store of
// the session handed over. What a test then reads back is a file the program
// itself made.
//
// Tests that compare the program's files with the layout byte by byte build
// those bytes by hand instead (tests/core/layout.h, tests/ui/records).
#include <functional>
#include <string>
#include <vector>

class TRecFile;
namespace vx {
struct Session;
struct StudentRecord;
}

namespace vxtest {

struct RecordStudent {
    std::string name;
    std::string classCode;
    // Sets the rest of the new record before it is saved; none: the record
    // stays as a new student's.
    std::function<void(vx::StudentRecord&)> fill = nullptr;
};

// Writes a new record file at `path` (the file system's bytes) for the
// course in `programDir`, holding `students` in slots 0, 1, ... `session`
// is left using the file: its record setting, its record size, and the last
// student's slot and record. Returns the record size; 0 when the file could
// not be written or opened.
int writeRecordFile(vx::Session& session, const std::string& path, const std::string& programDir,
                    const std::vector<RecordStudent>& students);

// Adds a student to the open record file in the next free slot, as the
// new-student window does: the slot taken, the counters, the new record,
// the counters again.
void addStudent(vx::Session& session, TRecFile& file, const std::string& name, const std::string& classCode);

}  // namespace vxtest
