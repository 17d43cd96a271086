// What core makes of faults that real files seldom show: a read that fails
// part way through a course file, a record file that stays held, the
// program ending while the wait for it goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/course_file.h"
#include "core/record_file.h"
#include "support/fake_storage.h"

namespace {

using vx::OpenOutcome;

// Lowest byte first, whatever the byte order of the machine: le32(3) gives 03 00 00 00, the number
// that follows the opening mark of a coded file.
std::string le32(quint32 n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return s;
}

TEST(CourseFileFaults, AFailedReadIsReportedWithTheSystemsNumberAndLeavesNoText) {
    std::string table;
    // Builds 256 pairs of the byte 1 and a running value, 512 bytes in all. The last case keeps
    // only 20 of them and so ends inside the table.
    for (int b = 0; b < 256; ++b) table += std::string(1, '\x01') + char(b);
    struct Case {
        const char* name;
        std::string bytes;
        // Offset at which the fake storage starts to fail reads; -1 is used where no read is meant
        // to fail.
        qint64 failReadsAt;
        std::string reportedName;
        int code;
    };
    const Case cases[] = {
        {"a plain file at its first read", "one\r\ntwo\r\n", 0, "f.scr", EIO},
        {"a plain file after its first bytes", std::string(100, 'a'), 50, "f.scr", EIO},
        {"a coded file in its body", "!!TALORIN" + le32(3) + table + "abc", 600, "f.scr", ENXIO},
        // Not a read failure: the decoder's fault names the opening instead.
        {"a coded file cut inside its table", "!!TALORIN" + le32(3) + table.substr(0, 20), -1, "f.scr [Table]",
         vxtest::FakeStorage::Handle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::FakeStorage storage;
        storage.files["f.scr"] = {QByteArray::fromStdString(c.bytes), c.failReadsAt, c.code};
        std::vector<std::pair<std::string, int>> reports;
        TFileU f(storage, "f.scr", [&](const std::string& name, int code) { reports.emplace_back(name, code); });
        // A fault after some bytes were read must not leave those bytes behind as text: the second
        // case fails at 50 of 100 bytes and still has none.
        EXPECT_FALSE(f.HasText());
        EXPECT_TRUE(f.CursorEmpty());
        // The whole list is compared, so a second report for the same fault fails as well as a
        // missing one.
        EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{c.reportedName, c.code}}));
    }
}

// Scripts the outcome of each attempt in a fake storage and compares what the callback was told,
// the final result and the number of pauses between attempts.
TEST(RecordFileWait, EveryAttemptIsToldAndTheWaitEndsWithTheProgram) {
    struct Case {
        const char* name;
        std::deque<OpenOutcome> outcomes;
        // Number of the pause during which the program ends; 0 means it keeps running. With 2, the
        // third queued refusal is never reached: two attempts are told, and the last refusal is
        // the result.
        int endOnPause;
        OpenOutcome result;
        std::vector<OpenOutcome> told;
    };
    const Case cases[] = {
        {"free at once", {}, 0, OpenOutcome::Opened, {OpenOutcome::Opened}},
        {"held, then missing, then free",
         {OpenOutcome::Refused, OpenOutcome::Failed},
         0,
         OpenOutcome::Opened,
         {OpenOutcome::Refused, OpenOutcome::Failed, OpenOutcome::Opened}},
        {"held until the program ends",
         {OpenOutcome::Refused, OpenOutcome::Refused, OpenOutcome::Refused},
         2,
         OpenOutcome::Refused,
         {OpenOutcome::Refused, OpenOutcome::Refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::FakeStorage storage;
        // Attempts take these outcomes in order; once they are used up, an attempt opens the file,
        // as the case with an empty list shows.
        storage.sharedOutcomes = c.outcomes;
        storage.endOnPause = c.endOnPause;
        std::vector<OpenOutcome> told;
        const vx::OpenResult r = vx::OpenWithRetry(storage, "R.TLN", vx::FileAccess::Writer,
                                                   [&](const vx::OpenResult& a) { told.push_back(a.outcome); });
        EXPECT_EQ(r.outcome, c.result);
        // A file comes with the result exactly when the outcome is Opened.
        EXPECT_EQ(r.file != nullptr, c.result == OpenOutcome::Opened);
        EXPECT_EQ(told, c.told);
        // One pause after every attempt that did not open.
        EXPECT_EQ(storage.pauses, int(c.told.size()) - (c.result == OpenOutcome::Opened ? 1 : 0));
    }
}

}  // namespace
