/*
 * Runs the built records tool as a separate process on a small record file and checks its exit
 * status, its output and the bytes it leaves behind. SetUp writes a file with two students, and
 * each test compares against that file or writes its own in its place. The comment tests alternate
 * tool runs with loads and saves through the shared session, which they reset before and after. A
 * student's slot n starts at byte (2 + n) * 826, behind the header and the counter record.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTimer>

#include "core/layout.h"
#include "core/record_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "tool_run.h"
#include "ui/session/session.h"

namespace {

using vxtest::runTool;
using vxtest::ToolRun;

class RecordsTool : public ::testing::Test {
protected:
    void SetUp() override {
        path = dirs.recordDir() + "UNIT1.TLN";
        // Progress 150 of 600 is the 25 % that the listings expect. The literal is split before
        // "e" because a hex escape takes in every hex digit that follows it.
        kim = {"KIM, LEE", "4A", "", vx::DayNumber(QDate(2024, 3, 5)), 7, 150, 600, "/r/Gr\xc3\xb6\xc3\x9f" "e/KIM, LEE_4A.HLD", ""};
        // The opposite cases: a comma in the class code, a waiting comment, no date, and a total
        // of 0, for which the listings expect 0 %.
        smith = {"SMITH, JOHN", "5,B", "See me", 0, 0, 0, 0, "", ""};
        // Header and counter take one record of 826 bytes each, so KIM is slot 0 at byte 1652 and
        // SMITH slot 1 at byte 2478.
        original = layout::padded(layout::header("/p/"), 826) + layout::counter("2,2") + layout::record(kim) +
                   layout::record(smith);
        write(original);
    }
    // The QFile closes on leaving the function, which flushes the bytes before a tool process
    // opens the file.
    void write(const std::string& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    std::string contents() const { return vxtest::readFile(path).toStdString(); }

    vxtest::TestDirs dirs;
    QString path;
    layout::Student kim, smith;
    std::string original;
};

// A date of 0 is listed as an empty column, and the last column tells only whether a comment
// waits, not its text. The final comparison shows that listing writes nothing.
TEST_F(RecordsTool, ListsEverySlot) {
    ToolRun r = runTool({"list", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Slot\tClass code\tName\tDate last played\tTotal rounds\tProgress %\tComment waiting\n"
              "0\t4A\tKIM, LEE\t2024-03-05\t7\t25\tno\n"
              "1\t5,B\tSMITH, JOHN\t\t0\t0\tyes\n");
    EXPECT_EQ(contents(), original);
}

// Only fields that hold a comma are quoted, and lines end in CR LF. The tab-separated list needs
// no quotes for the same names.
TEST_F(RecordsTool, WritesTheListAsCsv) {
    ToolRun r = runTool({"csv", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Slot,Class code,Name,Date last played,Total rounds,Progress %,Comment waiting\r\n"
              "0,4A,\"KIM, LEE\",2024-03-05,7,25,no\r\n"
              "1,\"5,B\",\"SMITH, JOHN\",,0,0,yes\r\n");
}

// Unlike the list, this shows stored values: the date as its day number and the progress as 150,
// not 25 %. Empty fields keep their label and tab.
TEST_F(RecordsTool, ShowsEveryFieldOfARecord) {
    ToolRun r = runTool({"show", path, "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Name\tKIM, LEE\n"
              "Class code\t4A\n"
              "Comment for student\t\n"
              "Date last played\t" + std::to_string(kim.date) + "\n"
              "Total rounds\t7\n"
              "Progress\t150\n"
              "PT\t600\n"
              // A path is the file system's bytes, shown as they are.
              "Hold\t/r/Gr\xc3\xb6\xc3\x9f" "e/KIM, LEE_4A.HLD\n"
              "View student's progress,%SVXViewer.exe\t\n"
              "WP\t\n"
              "View student's finished paragraph,WordPad.exe\t\n");
}

TEST_F(RecordsTool, ACommentIsStoredCutToItsWidthAndShownOnceAtSignIn) {
    // The accented letter takes two bytes here but one in the file. The cut must therefore come
    // after the conversion: 5 bytes of "Caf\xe9 " and 250 of the 300 x make 255.
    const std::string longText = "Caf\xc3\xa9 " + std::string(300, 'x');  // UTF-8 on the command line
    ToolRun r = runTool({"comment", path, "0", QString::fromStdString(longText)});
    EXPECT_EQ(r.status, 0) << r.err;
    layout::Student expected = kim;
    expected.comment = ("Caf\xe9 " + std::string(300, 'x')).substr(0, 255);  // stored single-byte
    // Header, counter and the other student must stay byte for byte as they were; only slot 0
    // differs.
    EXPECT_EQ(contents(), original.substr(0, 2 * 826) + layout::record(expected) + layout::record(smith));

    vxtest::resetSession();
    vxtest::session().settings.RecordDir = path.toStdString();
    vxtest::session().records.recordSize = 826;
    std::vector<std::string> shown;
    auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
    // loadStudent hands back the waiting comment, and the save after it stores a blank one, so the
    // list below says "no" again.
    shown.push_back(vxtest::session().records.loadStudent(*f, 0));
    vxtest::session().records.saveStudent(*f);
    CloseRecordFile(*f);
    EXPECT_EQ(shown, std::vector<std::string>{expected.comment});
    EXPECT_NE(runTool({"list", path}).out.find("0\t4A\tKIM, LEE\t2024-03-05\t7\t25\tno\n"), std::string::npos);
    vxtest::resetSession();
}

// The teacher writes a comment while the student is in a lesson: the
// lesson's saves keep it (instead of writing back the blank one the sign-in
// left), and it is shown at the next sign-in, once.
TEST_F(RecordsTool, ACommentWrittenDuringTheLessonSurvivesItsSaves) {
    vxtest::resetSession();
    vxtest::session().settings.RecordDir = path.toStdString();
    vxtest::session().records.recordSize = 826;
    std::vector<std::string> shown;
    // Stands for one save during a lesson. It opens and closes the file each time, so no handle
    // stays open while the tool writes between two saves.
    auto save = [](int progress) {
        auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        vxtest::session().records.record().progress = progress;
        vxtest::session().records.saveStudent(*f);
        CloseRecordFile(*f);
    };
    {
        auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        shown.push_back(vxtest::session().records.loadStudent(*f, 1));  // SMITH's "See me", shown at sign-in
        CloseRecordFile(*f);
    }
    save(100);
    ASSERT_EQ(runTool({"comment", path, "1", "Well done"}).status, 0);
    // Two saves follow the comment, because the first must not only keep it but also leave the
    // session in a state where the second keeps it too.
    save(200);
    save(300);
    layout::Student expected = smith;
    expected.comment = "Well done";
    expected.progress = 300;
    // Byte 3 * 826 is where slot 1 starts, the last record, so the rest of the file is exactly
    // SMITH's.
    EXPECT_EQ(contents().substr(3 * 826), layout::record(expected));

    // The next sign-in shows it, and the save after that writes it blank.
    {
        auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        shown.push_back(vxtest::session().records.loadStudent(*f, 1));
        CloseRecordFile(*f);
    }
    save(400);
    EXPECT_EQ(shown, (std::vector<std::string>{"See me", "Well done"}));
    expected.comment.clear();
    expected.progress = 400;
    EXPECT_EQ(contents().substr(3 * 826), layout::record(expected));
    vxtest::resetSession();
}

// The teacher sends the comment the student is reading once more, with the
// same text: it still counts as new, survives the lesson's save and is shown
// at the next sign-in. Its text reads the same to every reader.
TEST_F(RecordsTool, ACommentSentAgainWithTheSameTextIsShownAgain) {
    // One text is shorter than the 255-byte field and one fills it exactly.
    for (const std::string& text : {std::string("See me"), std::string(255, 'w')}) {
        SCOPED_TRACE(text.size());
        layout::Student waiting = smith;
        waiting.comment = text;
        // Each round starts from a fresh file, so nothing the previous text left behind counts.
        write(layout::padded(layout::header("/p/"), 826) + layout::counter("2,2") + layout::record(kim) +
              layout::record(waiting));
        vxtest::resetSession();
        vxtest::session().settings.RecordDir = path.toStdString();
        vxtest::session().records.recordSize = 826;
        {
            auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
            EXPECT_EQ(vxtest::session().records.loadStudent(*f, 1), text);
            CloseRecordFile(*f);
        }
        ToolRun sent = runTool({"comment", path, "1", QString::fromStdString(text)});
        ASSERT_EQ(sent.status, 0) << sent.err;
        // A text that fills the field comes back one character shorter, 254 of 255; "See me" comes
        // back whole.
        const std::string expected = text.size() < 255 ? text : text.substr(0, 254);
        EXPECT_NE(runTool({"show", path, "1"}).out.find("Comment for student\t" + expected + "\n"), std::string::npos);
        {
            auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
            // The session still holds what it loaded before the tool ran, so this save meets a
            // comment equal to the one already shown and must not blank it.
            vxtest::session().records.saveStudent(*f);  // the lesson's save
            EXPECT_EQ(vxtest::session().records.loadStudent(*f, 1), expected);  // the next sign-in
            CloseRecordFile(*f);
        }
    }
    vxtest::resetSession();
}

TEST_F(RecordsTool, ReadingNeverWaitsButACommentWaitsForTheWriter) {
    // This process holds the file as writer until the timer resets the handle. Both reading
    // commands must succeed before that.
    vx::OpenResult holder = vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer);
    ASSERT_EQ(holder.outcome, vx::OpenOutcome::Opened);
    EXPECT_EQ(runTool({"list", path}).status, 0);
    EXPECT_EQ(runTool({"show", path, "1"}).status, 0);

    bool released = false;
    // The timer can fire only because runTool keeps this process's event loop running while it
    // waits; a blocking wait would leave the tool waiting for a hold that is never released.
    QTimer::singleShot(600, [&] {
        holder.file.reset();
        released = true;
    });
    ToolRun r = runTool({"comment", path, "1", "Well done"});
    // True only if the tool was still running when the hold ended, so the comment did wait for it.
    EXPECT_TRUE(released);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("waiting"), std::string::npos) << r.err;
    layout::Student expected = smith;
    expected.comment = "Well done";
    EXPECT_EQ(contents().substr(3 * 826), layout::record(expected));
}

TEST_F(RecordsTool, RefusesWhatItCannotDoAndLeavesTheFileAlone) {
    const QString other = dirs.recordDir() + "notes.txt";
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Talorin\r\nthis is not a record file\r\n");
    }
    // A header alone, with neither counter nor students: it passes as a record file, yet even slot
    // 0 is out of range.
    const std::string headerOnly = layout::header("/p/");
    const QString empty = dirs.recordDir() + "EMPTY.TLN";
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(headerOnly.data(), qint64(headerOnly.size()));
    }
    // Each message is a part of the expected error text. With two students the valid slots are 0
    // and 1, so 2 and -1 lie just outside on either side.
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"list", other}, "is not a record file"},
        {{"csv", other}, "is not a record file"},
        {{"show", other, "0"}, "is not a record file"},
        {{"comment", other, "0", "hi"}, "is not a record file"},
        {{"list", dirs.recordDir() + "MISSING.TLN"}, "cannot open"},
        {{"show", path, "2"}, "slot 2 is out of range"},
        {{"show", path, "-1"}, "slot -1 is out of range"},
        {{"comment", path, "2", "hi"}, "slot 2 is out of range"},
        {{"comment", path, "one", "hi"}, "'one' is not a slot number"},
        {{"comment", empty, "0", "hi"}, "slot 0 is out of range"},
        {{"frobnicate", path}, "usage:"},
        {{}, "usage:"},
    };
    for (const Case& c : cases) {
        ToolRun r = runTool(c.args);
        // runTool reports -1 for a crash, so 1 also shows that the tool ended by itself.
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.join(' ').toStdString() << ": " << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Compared after all cases have run, so a write by any of the refused commands would show
    // here.
    EXPECT_EQ(contents(), original);
    EXPECT_EQ(vxtest::readFile(empty).toStdString(), headerOnly);
    EXPECT_EQ(vxtest::readFile(other), QByteArray("Talorin\r\nthis is not a record file\r\n"));
}

// A header may claim records of up to a megabyte and a counter of a thousand
// students; listing such a file reads each record's fields only, so it runs
// in the memory of a small machine (the file is sparse, nearly all holes).
TEST_F(RecordsTool, AHeaderClaimingHugeRecordsIsListedInLittleMemory) {
    const int size = 1 << 20;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only the first three records are written, 3 MiB in all; the rest of the file comes from
        // the resize.
        const std::string start = layout::padded(layout::header("/p/", size), size_t(size)) +
                                  layout::counter("1000,1000", size) + layout::record(kim, size);
        f.write(start.data(), qint64(start.size()));
        // 1002 records are the header, the counter and 1000 slots, about 1 GiB. Bytes past the
        // written part read as zeros.
        ASSERT_TRUE(f.resize(qint64(1002) * size));
    }
    QProcess p;
    // The limit is in KiB, about 400 MB, well below the file's size, so reading it whole would
    // fail. The paths go in as $0 and $1, which spares quoting them, and exec makes the exit code
    // the tool's own.
    p.start("/bin/sh", {"-c", "ulimit -v 400000 && exec \"$0\" list \"$1\"", RECORDS_TOOL, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    ASSERT_EQ(lines.size(), 1002);  // the heading, a thousand slots, the empty end
    EXPECT_EQ(lines[1], "0\t4A\tKIM, LEE\t2024-03-05\t7\t25\tno");
    EXPECT_EQ(lines[1000], "999\t\t\t\t0\t0\tno");
}

// The header is valid here, so the failure comes from the first number of the counter, and the
// message must quote the text that could not be read.
TEST_F(RecordsTool, ABadCounterRecordIsReported) {
    write(layout::padded(layout::header("/p/"), 826) + layout::counter("x,2") + layout::record(kim));
    ToolRun r = runTool({"list", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'x' is not a valid integer value"), std::string::npos) << r.err;
}

}  // namespace
