/*
 * Checks how the student record file is named, created, accepted or refused when the program looks
 * for it. The fixture shows a sign-in window, puts a marker entry in its first list, points the
 * session at a directory and runs DiscoverRecords. The outcome is then read from the session, the
 * file's bytes, the two lists, the recorded message boxes and the terminating flag. A marker that
 * is still there means the lists were never filled.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "core/record_file.h"
#include "platform/wait.h"
#include "support.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/records/discovery.h"
#include "ui/records/signin_window.h"

namespace {

// The name is the part before the first dot that an itm and a cat file share, with .TLN added. For
// example u.x.itm and u.y.cat both give "u", hence u.TLN. Where no pair agrees, the last part of
// the script path is used, so /opt/course/Paragraph gives Paragraph.TLN.
TEST(RecordFileName, ComesFromMatchingCourseFilesOrTheScript) {
    struct Case {
        const char* name;
        std::vector<std::string> itm, cat;
        std::string result;
    };
    const std::string script = "/opt/course/Paragraph";
    const Case cases[] = {
        {"equal prefixes name the file", {"UNIT1.itm"}, {"UNIT1.cat"}, "UNIT1.TLN"},
        {"letter case counts", {"unit1.itm"}, {"UNIT1.cat"}, "Paragraph.TLN"},
        {"an itm file alone does not", {"UNIT1.itm"}, {}, "Paragraph.TLN"},
        {"the first match of each is taken", {"A.itm", "B.itm"}, {"A.cat"}, "A.TLN"},
        {"the prefix ends at the first dot", {"u.x.itm"}, {"u.y.cat"}, "u.TLN"},
        {"no course files: the script's name", {}, {}, "Paragraph.TLN"},
    };
    for (const auto& c : cases) EXPECT_EQ(vx::RecordFileName(c.itm, c.cat, script), c.result) << c.name;
    // A drive colon ends the directory part just as a slash does.
    EXPECT_EQ(vx::RecordFileName({}, {}, "C:Course"), "Course.TLN");
}

class Discovery : public ::testing::Test {
protected:
    vxtest::SignInWorld world;
    QPointer<SignInWindow> signIn;
    QString recordPath() const { return world.recordFile(world.dirs.recordDir()); }
    void writeRecordFile(const QByteArray& bytes) const {
        QFile f(recordPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Prepares the session and the window, then runs discovery once. Record files, course files
    // and answers to message boxes must be in place before the call, because the boxes are
    // answered while it runs.
    void discover(const QString& dir) {
        auto& st = vxtest::session();
        // Without matching course files, this base makes the record file Paragraph.TLN.
        st.settings.ScriptBase = st.settings.ProgramDir + "Paragraph";
        signIn = new SignInWindow(vxtest::session(), {});
        signIn->show();
        // Filling the lists empties them first.
        signIn->ListBox1->addItem("unfilled");
        // RecordDir goes in as a directory. After a successful discovery it holds the full path of
        // the record file.
        st.settings.RecordDir = vxtest::bytes(dir);
        vx::DiscoverRecords(vxtest::session());
    }
    QStringList list(QListWidget* l) const {
        QStringList items;
        for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
        return items;
    }
};

TEST_F(Discovery, CreatesANewRecordFileWithTheHeaderAndCounters) {
    discover(world.dirs.recordDir());
    const auto& st = vxtest::session();
    EXPECT_EQ(st.settings.RecordDir, vxtest::bytes(recordPath()));
    EXPECT_EQ(st.records.recordSize, 826);
    const QByteArray file = vxtest::readFile(recordPath());
    const QByteArray header = vxtest::recordHeader(st.settings.ProgramDir);
    // A new file has at least two records of 826 bytes: the header at 0 and the counters at 826.
    ASSERT_GE(file.size(), 2 * 826);
    EXPECT_EQ(file.left(826), header);
    // The length is given because the literal contains a zero byte, which must follow the counters
    // and would otherwise be left out of the comparison.
    EXPECT_EQ(file.mid(826, 4), QByteArray("0,0\0", 4));
    EXPECT_EQ(st.records.studentCount, 0);
    EXPECT_EQ(list(signIn->ListBox1), QStringList{"[NONE]"});
    EXPECT_EQ(signIn->ListBox1->currentItem()->text(), "[NONE]");
    EXPECT_EQ(signIn->ListBox2->count(), 0);
    EXPECT_TRUE(signIn->BitBtn1->isEnabled());
    EXPECT_FALSE(vx::terminating());
}

TEST_F(Discovery, NamesTheFileAfterTheCourseFiles) {
    // The course files are empty: their names alone decide.
    world.dirs.writeProgramFile("UNIT1.itm", "");
    world.dirs.writeProgramFile("UNIT1.cat", "");
    discover(world.dirs.recordDir());
    EXPECT_TRUE(QFile::exists(world.dirs.recordDir() + "UNIT1.TLN"));
}

TEST_F(Discovery, AcceptsAValidFileReadsItsStudentsAndLeavesItAlone) {
    // The names mix upper and lower case on purpose. Sorted by byte value, class 5A would read
    // BROWN, Zed, adams; the expected order is adams, BROWN, Zed.
    const QByteArray bytes = vxtest::recordFileBytes(
        vxtest::session().settings.ProgramDir,
        {{"5b", "SMITH, JOHN", ""}, {"5A", "adams, kim", ""}, {"5A", "Zed, Al", ""}, {"5A", "BROWN, SUE", ""}});
    writeRecordFile(bytes);
    discover(world.dirs.recordDir());
    EXPECT_EQ(vxtest::session().records.studentCount, 4);
    // Sorted without regard to letter case, [NONE] chosen.
    EXPECT_EQ(list(signIn->ListBox1), (QStringList{"5A", "5b", "[NONE]"}));
    EXPECT_EQ(signIn->ListBox1->currentItem()->text(), "[NONE]");
    // Choosing a class fills the second list with the students of that class only.
    signIn->ListBox1->setCurrentRow(0);
    EXPECT_EQ(list(signIn->ListBox2), (QStringList{"adams, kim", "BROWN, SUE", "Zed, Al"}));
    // Byte for byte the same: reading an accepted file must not write to it.
    EXPECT_EQ(vxtest::readFile(recordPath()), bytes);
}

TEST_F(Discovery, AcceptsOtherFlagBytes) {
    QByteArray bytes = vxtest::recordHeader(vxtest::session().settings.ProgramDir, 826, 1);
    // Padded to a full record, so the file is exactly two records long, 1652 bytes.
    bytes += QByteArray("0,0").leftJustified(826, '\0');
    writeRecordFile(bytes);
    discover(world.dirs.recordDir());
    EXPECT_FALSE(vx::terminating());
    EXPECT_EQ(vxtest::session().records.recordSize, 826);
}

// The record size comes from the file's header, not from the program's own 826. With 900 the
// counters start at byte 900, and a reader that kept stepping by 826 would miss them and the names
// after them.
TEST_F(Discovery, UsesALargerRecordSizeForEveryRecord) {
    writeRecordFile(
        vxtest::recordFileBytes(vxtest::session().settings.ProgramDir, {{"A", "ONE", ""}, {"B", "TWO", ""}}, 900));
    discover(world.dirs.recordDir());
    EXPECT_FALSE(vx::terminating());
    EXPECT_EQ(vxtest::session().records.recordSize, 900);
    ASSERT_EQ(vxtest::session().records.studentCount, 2);
    EXPECT_EQ(vxtest::session().records.students[1].name(), "TWO");
}

TEST_F(Discovery, RejectsAForeignOrCorruptedFileAndKeepsIt) {
    const std::string pd = vxtest::session().settings.ProgramDir;
    // The starting point for the cases below, most of which alter one spot in it so that a refusal
    // can be put down to that spot.
    const QByteArray good = vxtest::recordFileBytes(pd, {{"A", "ONE", ""}});
    // Replaces the first occurrence of a pattern. The expectation catches a pattern that no longer
    // occurs; without it, a change in the file layout could leave a case testing something other
    // than its name says.
    auto changed = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = good;
        const int at = b.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return b.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        // Empty for files that are refused for another reason than their directory; the message
        // then has no part about the owner.
        std::string owner{};  // the other program directory the message names
    };
    std::string upper = QString::fromStdString(pd).toUpper().toStdString();
    // Patterns with zero bytes carry an explicit length, since a plain literal would end at the
    // first zero. The directory is compared with regard to letter case, so the same path in
    // capitals counts as another program's.
    const Case cases[] = {
        {"another program directory", vxtest::recordFileBytes(pd + "other/", {{"A", "ONE", ""}}), pd + "other/"},
        {"the program directory in other letters", changed(QByteArray::fromStdString(pd), QByteArray::fromStdString(upper)), upper},
        {"another signature", changed("Talorin", "Talorix")},
        {"a field of another width", changed(QByteArray("\x01\x00\x1eName", 7), QByteArray("\x01\x00\x1fName", 7))},
        {"a field of another type", changed(QByteArray("\x05\x00\x04Progress", 11), QByteArray("\x04\x00\x04Progress", 11))},
        {"a field of another name", changed("Total rounds", "Total Rounds")},
        {"an end line that is not empty", changed(QByteArray("\0\0\0\r\n", 5), QByteArray("\0\0\0x\r\n", 6))},
        {"a record size below the fields", changed("\r\n826\r\n", "\r\n800\r\n")},
    };
    for (const auto& c : cases) {
        // The flag stays set after a refusal. Without the reset, every case after the first would
        // pass on the result of the one before.
        vx::resetTerminating();
        world.messages.clear();
        writeRecordFile(c.bytes);
                discover(world.dirs.recordDir());
        EXPECT_TRUE(vx::terminating()) << c.name;
        ASSERT_EQ(world.messages.seen().size(), 1u) << c.name;
        EXPECT_EQ(world.messages.seen()[0].caption, "Wrong record file type") << c.name;
        EXPECT_EQ(world.messages.seen()[0].icon, QMessageBox::Critical) << c.name;
        // The path of the refused file is always named, as the user has to move or rename that
        // file. The two directories follow only when they are what differs.
        QString text = "You will need to remove or rename this file in order for the program to continue. \n" + recordPath();
        if (!c.owner.empty())
            text += "\n\nThis record file belongs to the program in:\n" + QString::fromStdString(c.owner) +
                    "\nThis workstation runs the program from:\n" + QString::fromStdString(pd);
        EXPECT_EQ(world.messages.seen()[0].text, text) << c.name;
        // A refused file may hold another program's records, so it has to stay exactly as it was.
        EXPECT_EQ(vxtest::readFile(recordPath()), c.bytes) << c.name;
        EXPECT_EQ(list(signIn->ListBox1).last(), "unfilled") << c.name;
    }
}

TEST_F(Discovery, AFileThatCannotBeCreatedOffersAbortRetryIgnore) {
    const QString missing = world.dirs.recordDir() + "later/";
    // Ignore: no record file, the sign-in lists stay unfilled.
    world.messages.answer(QMessageBox::Ignore);
    // The directory does not exist, so the file cannot be created. Ignore lets the program go on
    // without one.
    discover(missing);
    ASSERT_EQ(world.messages.seen().size(), 1u);
    EXPECT_EQ(world.messages.seen()[0].caption, "Can not create:");
    EXPECT_EQ(world.messages.seen()[0].text, world.recordFile(missing));
    EXPECT_EQ(world.messages.seen()[0].buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_EQ(world.messages.seen()[0].icon, QMessageBox::NoIcon);
    EXPECT_FALSE(vx::terminating());
    EXPECT_EQ(list(signIn->ListBox1).last(), "unfilled");

    // Retry after the directory has appeared: the file is created.
    world.messages.clear();
    // The action creates the directory as the box is answered, so the second attempt finds it. A
    // single caption below shows that this attempt succeeded without another box.
    world.messages.answer(QMessageBox::Retry, [&] { QDir().mkpath(missing); });
        discover(missing);
    EXPECT_EQ(world.messages.captions(), "Can not create:");
    EXPECT_TRUE(QFile::exists(world.recordFile(missing)));
    EXPECT_EQ(list(signIn->ListBox1), QStringList{"[NONE]"});

    // Abort ends the program.
    world.messages.clear();
    world.messages.answer(QMessageBox::Abort);
        discover(world.dirs.recordDir() + "never/");
    EXPECT_TRUE(vx::terminating());
}

TEST_F(Discovery, AFloppyDriveIsAskedForBeforeTheFileIsCreated) {
    // Answers are used in the order they are queued: Ok for the disk prompt, then Ignore for the
    // failed creation.
    world.messages.answer(QMessageBox::Ok);
    world.messages.answer(QMessageBox::Ignore);
    discover("a:/");
    // captions() joins the captions with a bar, so this checks the order of the boxes as well as
    // their number.
    EXPECT_EQ(world.messages.captions(), "File not found|Can not create:");
    EXPECT_EQ(world.messages.seen()[0].text, "Make sure the record keeping disk is in drive.");
    EXPECT_FALSE(vx::terminating());

    world.messages.clear();
    world.messages.answer(QMessageBox::Cancel);
        // The drive letter is recognised in either case. Cancel ends the program before any
        // attempt to create the file, as the missing second caption shows.
        discover("B:/");
    EXPECT_EQ(world.messages.captions(), "File not found");
    EXPECT_TRUE(vx::terminating());
}

}  // namespace
