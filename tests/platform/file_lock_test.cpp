/*
 * Checks how record files are opened, shared and locked, both between openings in one process and
 * against a helper program started for each question, which answers through its exit code. The
 * access tests run twice, once for each lock kind, over one small file made afresh in SetUp. The
 * waiting tests drive the session's records through refusals, with timers that release the holder,
 * end the program or create the file while the opening is still retrying. The last tests make the
 * lock calls fail on purpose, create files whole and lock single bytes. Lock kind, fault injector,
 * session and terminating flag are shared by the whole process, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "core/layout.h"
#include "core/record_file.h"
#include "platform/file_lock.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace {

using vx::FileAccess;
using vx::OpenOutcome;

// The words double as command-line arguments for the helper, so changing one here breaks
// otherProcessTries as well as the trace texts.
const char* name(FileAccess a) {
    switch (a) {
    case FileAccess::Writer: return "writer";
    case FileAccess::Sole: return "sole";
    case FileAccess::Reader: return "reader";
    }
    return "?";
}

// Another process trying the same file: 0 opened, 3 refused, 4 failed.
int otherProcessTries(const QString& path, FileAccess access, bool classic) {
    QStringList args{"try", path, name(access)};
    // The lock kind set in this process does not reach a newly started one, so the helper is told
    // on its command line.
    if (classic) args << "classic";
    QProcess p;
    p.start(QStringLiteral(RECORDS_HELPER), args);
    // A helper that does not start or finish within 30 seconds gives -1, which codeOf cannot
    // return, so the comparison fails instead of passing by chance.
    if (!p.waitForFinished(30000)) return -1;
    return p.exitCode();
}

// Puts an outcome seen in this process on the helper's scale, so one table row serves for both.
int codeOf(OpenOutcome o) { return o == OpenOutcome::Opened ? 0 : o == OpenOutcome::Refused ? 3 : 4; }

// The parameter is the lock kind: each TEST_P below runs once with Automatic and once with
// ClassicOnly.
class FileLock : public ::testing::TestWithParam<vx::os::LockKind> {
protected:
    void SetUp() override {
        vx::os::setLockKind(GetParam());
        path = dirs.recordDir() + "UNIT1.TLN";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // There is no explicit close: f goes out of scope with SetUp, which flushes and closes it
        // before the test body opens the file.
        f.write(QByteArray::fromStdString(layout::header("/p/")));
    }
    void TearDown() override { vx::os::setLockKind(vx::os::LockKind::Automatic); }
    bool classic() const { return GetParam() == vx::os::LockKind::ClassicOnly; }
    // The result owns the opening. Resetting its file, or dropping the result unused, closes it
    // and gives up its hold.
    vx::OpenResult open(FileAccess a) const { return vx::systemStorage().openShared(path.toStdString(), a); }

    vxtest::TestDirs dirs;
    QString path;
};

struct Rule {
    FileAccess holder, second;
    OpenOutcome outcome;
};
// The nine rows are all the pairs of the three accesses, and order matters: a Reader gets in
// beside a Sole holder, but Sole is refused while a Reader is there.
const Rule Rules[] = {
    {FileAccess::Writer, FileAccess::Writer, OpenOutcome::Refused},
    {FileAccess::Writer, FileAccess::Reader, OpenOutcome::Opened},
    {FileAccess::Writer, FileAccess::Sole, OpenOutcome::Refused},
    {FileAccess::Reader, FileAccess::Writer, OpenOutcome::Opened},
    {FileAccess::Reader, FileAccess::Reader, OpenOutcome::Opened},
    {FileAccess::Reader, FileAccess::Sole, OpenOutcome::Refused},
    {FileAccess::Sole, FileAccess::Writer, OpenOutcome::Refused},
    {FileAccess::Sole, FileAccess::Sole, OpenOutcome::Refused},
    {FileAccess::Sole, FileAccess::Reader, OpenOutcome::Opened},
};

TEST_P(FileLock, TheAccessRulesHoldInsideTheProcessAndBetweenProcesses) {
    for (const Rule& r : Rules) {
        SCOPED_TRACE(std::string(name(r.holder)) + " then " + name(r.second));
        vx::OpenResult held = open(r.holder);
        ASSERT_EQ(held.outcome, OpenOutcome::Opened);
        vx::OpenResult second = open(r.second);
        EXPECT_EQ(second.outcome, r.outcome);
        // The second opening must go before the helper tries, or it would count as a holder too.
        // In the row Reader then Writer, a second Writer still open would turn the helper's
        // expected 0 into 3.
        second.file.reset();
        EXPECT_EQ(otherProcessTries(path, r.second, classic()), codeOf(r.outcome));
        held.file.reset();
        // Once the holder has gone, everyone gets in.
        EXPECT_EQ(open(r.second).outcome, OpenOutcome::Opened);
        // The opening in the statement before was a temporary and closed at its end, so the helper
        // meets a free file.
        EXPECT_EQ(otherProcessTries(path, r.second, classic()), 0);
    }
}

// Classic POSIX record locks belong to the process: closing any descriptor of the file drops them,
// even those taken through another descriptor. The openings below would lose the writer's lock
// that way if closing were not handled with care.
TEST_P(FileLock, ClosingAnotherOpeningOfTheFileKeepsTheWritersHold) {
    vx::OpenResult writer = open(FileAccess::Writer);
    ASSERT_EQ(writer.outcome, OpenOutcome::Opened);
    open(FileAccess::Reader);                          // opened and closed again
    EXPECT_EQ(open(FileAccess::Writer).outcome, OpenOutcome::Refused);  // refused, closed
    // The outcome does not matter here, only that one more opening of the same file comes and
    // goes.
    open(FileAccess::Sole);
    EXPECT_EQ(otherProcessTries(path, FileAccess::Writer, classic()), 3);
    EXPECT_EQ(otherProcessTries(path, FileAccess::Sole, classic()), 3);
    writer.file.reset();
    EXPECT_EQ(otherProcessTries(path, FileAccess::Writer, classic()), 0);
}

// Linux shows one entry here per open descriptor. Listing the folder may itself use one, so only
// the difference between two counts means anything.
int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

TEST_P(FileLock, RetriesWhileTheFileIsHeldLeaveNoDescriptorsBehind) {
    vx::OpenResult writer = open(FileAccess::Writer);
    ASSERT_EQ(writer.outcome, OpenOutcome::Opened);
    const int before = openDescriptors();
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(open(FileAccess::Writer).outcome, OpenOutcome::Refused);
        EXPECT_EQ(open(FileAccess::Sole).outcome, OpenOutcome::Refused);
        EXPECT_EQ(open(FileAccess::Reader).outcome, OpenOutcome::Opened);
    }
    // The loop makes 900 openings, 600 of them refused. One descriptor left by each refusal would
    // put the count 600 higher, far beyond the slack of 2.
    EXPECT_LE(openDescriptors(), before + 2);
    writer.file.reset();
    // The earlier count included the writer's own descriptor, so closing the writer must bring the
    // count at least one below it.
    EXPECT_LE(openDescriptors(), before - 1);
}

TEST_P(FileLock, AMissingFileFailsAndIsNotCreated) {
    const QString missing = dirs.recordDir() + "NONE.TLN";
    for (FileAccess a : {FileAccess::Writer, FileAccess::Sole, FileAccess::Reader}) {
        vx::OpenResult r = vx::systemStorage().openShared(missing.toStdString(), a);
        EXPECT_EQ(r.outcome, OpenOutcome::Failed) << name(a);
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.code, 0);
    }
    // None of the three accesses may create the file, not even Writer.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_P(FileLock, ReadsStopAtTheEndAndWritesLandWhole) {
    vx::OpenResult w = open(FileAccess::Writer);
    ASSERT_EQ(w.outcome, OpenOutcome::Opened);
    const qint64 size = w.file->size();
    EXPECT_EQ(size, qint64(layout::header("/p/").size()));
    char buf[64];
    // The buffer has room for 64 bytes but only 5 are left, so the read is short. Starting past
    // the end, as in the next line, gives 0 and not an error.
    EXPECT_EQ(w.file->readAt(size - 5, buf, sizeof buf), 5);
    EXPECT_EQ(w.file->readAt(size + 100, buf, sizeof buf), 0);
    EXPECT_TRUE(w.file->writeAt(2000, "abc", 3));
    // Writing past the end extends the file: offset 2000 plus 3 bytes makes 2003.
    EXPECT_EQ(w.file->size(), 2003);
    EXPECT_TRUE(w.file->resize(10));
    // The 10 bytes kept are 7 letters, the line end of 2 and the first character of "/p/".
    EXPECT_EQ(vxtest::readFile(path), QByteArray("Talorin\r\n/"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileLock, ::testing::Values(vx::os::LockKind::Automatic, vx::os::LockKind::ClassicOnly),
                         [](const auto& info) {
                             // The text becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return info.param == vx::os::LockKind::Automatic ? "OpenFileDescription" : "Classic";
                         });

// --- waiting for the file ---------------------------------------------------

class RecordWait : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        // One test below ends the application on purpose. The flag would otherwise outlast it and
        // stop the waiting in the next test.
        vx::resetTerminating();
        path = dirs.recordDir() + "UNIT1.TLN";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The counter text comes after a header padded to 826, the same number as recordSize
        // below. The tests expect a studentCount of 4 from it after a successful opening.
        f.write(QByteArray::fromStdString(layout::padded(layout::header("/p/"), 826) + layout::counter("4,4")));
        f.close();
        vxtest::session().settings.RecordDir = path.toStdString();
        vxtest::session().records.recordSize = 826;
        // The first callback runs for a refused attempt, the second when the file has opened.
        wait = {[this](const vx::OpenResult&) { ++refusals; }, [this] { ++opens; }};
    }
    void TearDown() override {
        vx::resetTerminating();
        vxtest::resetSession();
    }
    vxtest::TestDirs dirs;
    QString path;
    int refusals = 0;
    int opens = 0;
    vx::RecordWait wait;  // counts the attempts
};

TEST_F(RecordWait, AFreeFileOpensAtTheFirstAttemptWithoutTheWaitBox) {
    auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir, wait);
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(vxtest::session().records.studentCount, 4);
}

TEST_F(RecordWait, ASecondWriterWaitsUntilTheHolderLetsGo) {
    vx::OpenResult holder = vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer);
    ASSERT_EQ(holder.outcome, vx::OpenOutcome::Opened);
    bool released = false;
    int refusalsWhenReleased = -1;
    // The holder is released only by this timer, so the opening below must let the event loop run
    // between attempts; a plain sleep would wait forever.
    QTimer::singleShot(350, [&] {
        refusalsWhenReleased = refusals;
        holder.file.reset();
        released = true;
    });
    auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir, wait);
    ASSERT_TRUE(f->isOpen());
    EXPECT_TRUE(released);
    // The box came up with the first refusal and was closed once, by the
    // attempt after the holder let go; retries were 100 ms apart.
    EXPECT_GE(refusalsWhenReleased, 1);
    // Attempts at about 0, 100, 200 and 300 ms make four refusals before the release at 350 ms;
    // five leaves room for one more.
    EXPECT_LE(refusalsWhenReleased, 5);
    EXPECT_EQ(refusals, refusalsWhenReleased);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(vxtest::session().records.studentCount, 4);
}

TEST_F(RecordWait, TheProgramEndingWhileWaitingLeavesFileAndCountersAlone) {
    vx::OpenResult holder = vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer);
    ASSERT_EQ(holder.outcome, vx::OpenOutcome::Opened);
    // 7 and 9 differ from the file's "4,4", so counters read from the file by mistake would show.
    vxtest::session().records.nextSlot = 7;
    vxtest::session().records.studentCount = 9;
    vxtest::session().records.signIn(2, {});
    QTimer::singleShot(250, [] { vx::terminateApplication(); });
    const QByteArray before = vxtest::readFile(path);
    auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir, wait);
    // The caller still gets an object, only not an open one, which is why the calls below can be
    // given *f.
    EXPECT_FALSE(f->isOpen());
    EXPECT_GE(refusals, 1);
    EXPECT_EQ(vxtest::session().records.nextSlot, 7);
    EXPECT_EQ(vxtest::session().records.studentCount, 9);
    // Nothing done on the unopened file reaches the disk.
    vx::StudentRecord x{"X", "X", "X", 1, 1, 1, 1, "X", "X"};
    vxtest::session().records.record() = x;
    vxtest::session().records.writeCounters(*f);
    vxtest::session().records.createRecord(*f);
    vxtest::session().records.saveStudent(*f);
    vxtest::session().records.loadStudent(*f, 0);
    vxtest::session().records.readStudentList(*f);
    CloseRecordFile(*f);
    EXPECT_EQ(vxtest::readFile(path), before);
    EXPECT_EQ(vxtest::session().records.studentCount, 9);
}

// A missing file is a failure and not a refusal, yet it is retried too: the file appears after 250
// ms and a later attempt opens it. The callback also sees the successful attempt, with code 0.
TEST_F(RecordWait, TheRetryLoopReportsEveryAttempt) {
    const std::string missing = (dirs.recordDir() + "LATER.TLN").toStdString();
    std::vector<int> codes;
    QTimer::singleShot(250, [&] {
        QFile f(QString::fromStdString(missing));
        (void)f.open(QIODevice::WriteOnly);
    });
    vx::OpenResult r = vx::OpenWithRetry(vx::systemStorage(), missing, vx::FileAccess::Sole,
                                         [&](const vx::OpenResult& a) { codes.push_back(a.code); });
    EXPECT_EQ(r.outcome, vx::OpenOutcome::Opened);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.back(), 0);
    EXPECT_NE(codes.front(), 0);
}

}  // namespace

namespace {

// Shares that cannot keep open-file-description locks answer with any of
// these; the classic record locks are taken instead and still keep another
// workstation out. A share that keeps no locks at all is said to be so.
TEST(LocklessShare, FallsBackToClassicLocksOrSaysTheShareHasNone) {
    for (int err : {EOPNOTSUPP, ENOSYS, EINVAL, ENOLCK}) {
        SCOPED_TRACE(std::strerror(err));
        vxtest::TestDirs dirs;
        const QString path = dirs.recordDir() + "UNIT1.TLN";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(layout::header("/p/")));
        f.close();

        vx::os::setLockKind(vx::os::LockKind::Automatic);
        // The injector is asked before a lock is taken, and a nonzero answer stands for the error
        // of the system call. Here only the classic kind gets through.
        vx::os::setLockFaultInjector([err](bool classic) { return classic ? 0 : err; });
        vx::OpenResult held = vx::systemStorage().openShared(path.toStdString(), FileAccess::Writer);
        EXPECT_EQ(held.outcome, OpenOutcome::Opened) << held.error;
        // The injector exists only in this process. The helper uses real classic locks and so
        // meets the one held here.
        EXPECT_EQ(otherProcessTries(path, FileAccess::Writer, true), 3) << "the classic lock keeps nobody out";
        held.file.reset();

        // Set again so that the second opening starts from Automatic, whatever the fallback just
        // before left behind.
        vx::os::setLockKind(vx::os::LockKind::Automatic);
        vx::os::setLockFaultInjector([err](bool) { return err; });
        vx::OpenResult none = vx::systemStorage().openShared(path.toStdString(), FileAccess::Writer);
        EXPECT_EQ(none.outcome, OpenOutcome::Failed);
        EXPECT_TRUE(none.locksUnsupported);
        EXPECT_EQ(none.error, std::strerror(err));
    }
    // There is no fixture to do this, and both settings would carry over into later tests.
    vx::os::setLockFaultInjector(nullptr);
    vx::os::setLockKind(vx::os::LockKind::Automatic);
}

}  // namespace

namespace {

// A new file appears whole or not at all, and one that another workstation
// made first is kept; no temporary file is left in the record folder.
TEST(CreateFileWhole, MakesTheFileOnceAndKeepsAnyOther) {
    vxtest::TestDirs dirs;
    const std::string path = (dirs.recordDir() + "UNIT1.TLN").toStdString();
    const std::string first(5000, 'a');
    std::string error;
    EXPECT_EQ(vx::os::createFileWhole(path, first, &error), vx::os::CreateOutcome::Created) << error;
    EXPECT_EQ(vx::os::createFileWhole(path, std::string(10, 'b'), &error), vx::os::CreateOutcome::Exists);
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(path)).toStdString(), first);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dirs.recordDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"UNIT1.TLN"});
    EXPECT_EQ(vx::os::createFileWhole((dirs.recordDir() + "none/X.TLN").toStdString(), first, &error),
              vx::os::CreateOutcome::Failed);
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// The exit codes are used as in otherProcessTries: 0 when the byte was taken, 3 when it was held,
// and -1 here when the helper did not finish.
int otherProcessTakesByte(const QString& path, int index) {
    QProcess p;
    p.start(QStringLiteral(RECORDS_HELPER), {"byte", path, QString::number(index)});
    if (!p.waitForFinished(30000)) return -1;
    return p.exitCode();
}

// One byte per student slot: held here, another process is kept off that
// byte only; released (or the holder gone), it is free at once.
TEST(ByteLock, KeepsOtherProcessesOffThatByteUntilReleased) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "UNIT1.LCK";
    vx::ByteLockResult held = vx::systemStorage().lockByte(path.toStdString(), 7);
    ASSERT_EQ(held.outcome, vx::ByteLockOutcome::Locked) << held.error;
    // Locking made the file but wrote nothing: a lock may cover a byte past the end, so byte 7 can
    // be held in an empty file.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(otherProcessTakesByte(path, 7), 3);
    EXPECT_EQ(otherProcessTakesByte(path, 8), 0);
    // That process has ended, and its hold with it.
    EXPECT_EQ(vx::systemStorage().lockByte(path.toStdString(), 8).outcome, vx::ByteLockOutcome::Locked);
    // A second opening in this process is kept off too, as a second
    // workstation is.
    EXPECT_EQ(vx::systemStorage().lockByte(path.toStdString(), 7).outcome, vx::ByteLockOutcome::HeldElsewhere);
    held.lock.reset();
    EXPECT_EQ(otherProcessTakesByte(path, 7), 0);

    // The file has to go first, since a folder cannot be made under a name already in use.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));  // not a regular file: nothing is held
    EXPECT_EQ(vx::systemStorage().lockByte(path.toStdString(), 7).outcome, vx::ByteLockOutcome::Unavailable);
}

}  // namespace
