/*
 * Covers the files that keep a student's unfinished work: how their paths are formed, how their
 * bytes are laid out, and what happens when reading or writing fails. Path tests only compare
 * strings, and format tests pass encodeHold's bytes straight to a HoldReader; the last two tests
 * alone go to the disk. The format has no labels, so a reader must ask for the parts in the order
 * they were written: three lines, the block of marked items, then two lists.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/error.h"
#include "core/hold_file.h"
#include "platform/save_file.h"
#include "support/testdirs.h"
#include "system/system_storage.h"

namespace {

using vx::HoldData;
using vx::HoldItem;
using vx::HoldReader;

TEST(HoldPath, NameUnderscoreClassInPlainAsciiInTheRecordFolder) {
    struct Case {
        // May be the path of a record file as well as a folder: what follows the last slash is
        // dropped, and without a slash the result is a bare file name.
        const char* recordDir;
        const char* name;
        const char* classCode;
        // A byte that may not stand as it is becomes % and two hex digits. That includes
        // lower-case letters, so "etc" turns into %65%74%63, as well as dots, slashes and control
        // characters.
        const char* path;
    } cases[] = {
        {"/recs/TALORIN.TLN", "SMITH, ANN", "5A", "/recs/SMITH, ANN_5A.HLD"},
        {"/recs/", "SMITH, ANN", "5A", "/recs/SMITH, ANN_5A.HLD"},
        {"TALORIN.TLN", "BO", "3", "BO_3.HLD"},
        {"/recs/x.TLN", "O'NEIL-KAY, JO", "[NONE]", "/recs/O'NEIL-KAY, JO_[NONE].HLD"},
        // Single-byte letters beyond ASCII: the record's bytes, written out,
        // so that the name on disk is the same for every client of the share.
        {"/recs/x.TLN", "M\xDCLLER, JOS\xC9", "5\xB5", "/recs/M%DCLLER, JOS%C9_5%B5.HLD"},
        // Nothing typed into a name can lead out of the record folder.
        {"/recs/x.TLN", "../../etc/passwd", "5A", "/recs/%2E%2E%2F%2E%2E%2F%65%74%63%2F%70%61%73%73%77%64_5A.HLD"},
        {"/recs/x.TLN", "A\\B", "C/D", "/recs/A%5CB_C%2FD.HLD"},
        {"/recs/x.TLN", "Q?*:\"<>|", "\t1", "/recs/Q%3F%2A%3A%22%3C%3E%7C_%091.HLD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::holdFilePath(c.recordDir, c.name, c.classCode), c.path) << c.name;
}

TEST(HoldPath, NoTwoStudentsShareAFile) {
    // Pairs that the joined name, "_" for reserved characters or "?" for
    // letters outside the single-byte set once made one file; a share that
    // ignores case must also keep them apart.
    struct Pair {
        const char* name1;
        const char* class1;
        const char* name2;
        const char* class2;
    } pairs[] = {
        {"SMITH, JOHN5", "B", "SMITH, JOHN", "5B"},
        {"SMITH, ANN", "5/A", "SMITH, ANN", "5_A"},
        {"SMITH, ANN", "5:A", "SMITH, ANN", "5%3AA"},
        {"SMITH, ANN", "5a", "SMITH, ANN", "5A"},
        {"SMITH, ANN_5", "A", "SMITH, ANN", "5_A"},
        {"\xB5", "1", "\xCC", "1"},
    };
    // Class 5a is written 5%61, which stays apart from 5A even when case is ignored. A typed % has
    // to be escaped as well, or "5%3AA" would meet the escaped form of "5:A".
    for (const Pair& p : pairs) {
        const std::string a = vx::holdFilePath("/r/x.TLN", p.name1, p.class1);
        const std::string b = vx::holdFilePath("/r/x.TLN", p.name2, p.class2);
        // Both paths are put in upper case, as a share that ignores case would compare them.
        // Latin-1 turns each byte into one character, so no byte is lost on the way.
        EXPECT_NE(QString::fromLatin1(a.c_str()).toUpper(), QString::fromLatin1(b.c_str()).toUpper()) << a;
    }
}

TEST(HoldPath, ARecordThatNamesItsFileKeepsItInTheRecordFolder) {
    struct Case {
        // Only the part after the last slash or backslash is used, and the folder comes from the
        // record file. If that part is empty or "..", the path is built from name and class as for
        // a new record.
        const char* stored;
        const char* path;
    } cases[] = {
        {"", "/recs/SMITH, ANN_5A.HLD"},                             // a new record
        {"/recs/SMITH, ANN5A.HLD", "/recs/SMITH, ANN5A.HLD"},        // named by the joined rule
        {"/old/share/SMITH, ANN5A.HLD", "/recs/SMITH, ANN5A.HLD"},   // the share moved
        {"C:\\RECS\\SMITH, ANN5A.HLD", "/recs/SMITH, ANN5A.HLD"},    // written on another system
        {"/etc/passwd", "/recs/passwd"},                             // never outside the folder
        {"/recs/..", "/recs/SMITH, ANN_5A.HLD"},
        {"/recs/", "/recs/SMITH, ANN_5A.HLD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::holdFileOfRecord("/recs/T.TLN", c.stored, "SMITH, ANN", "5A"), c.path) << c.stored;
    // A path that fills the record's field may have been cut there.
    const std::string cut = "/recs/" + std::string(vx::MaxStoredPath - 6, 'a');
    // "/recs/" has 6 characters, so this path is exactly MaxStoredPath long; its end can't be
    // relied on and the name is built afresh. One character less, as in the next check, and the
    // stored name is used.
    EXPECT_EQ(vx::holdFileOfRecord("/recs/T.TLN", cut, "SMITH, ANN", "5A"), "/recs/SMITH, ANN_5A.HLD");
    EXPECT_EQ(vx::holdFileOfRecord("/recs/T.TLN", cut.substr(1), "SMITH, ANN", "5A"), "/recs/" + cut.substr(6));
}

TEST(HoldFormat, WritesTheLeadingBlocksThatExist) {
    HoldData d;
    d.topicFileName = "dogs.thm";
    d.response = "dogs bark";
    d.topicSentence = "Dogs are loyal.";
    // The three lines are written even when no block is set; the blocks follow only once they have
    // a value.
    EXPECT_EQ(vx::encodeHold(d), QByteArray("dogs.thm\r\ndogs bark\r\nDogs are loyal.\r\n"));

    // Each item takes two lines, its text and its mark, and a blank line closes the block. The
    // item with empty text is left out, since its blank line would end the block early.
    d.preBox = std::vector<HoldItem>{{"Dogs are loyal.", 1}, {"they guard", 0}, {"", 0}, {"fetch", -3}};
    EXPECT_EQ(vx::encodeHold(d), QByteArray("dogs.thm\r\ndogs bark\r\nDogs are loyal.\r\n"
                                            "Dogs are loyal.\r\n1\r\nthey guard\r\n0\r\nfetch\r\n-3\r\n\r\n"));

    // CR and LF inside an entry become one space each, hence the two spaces in the result; left
    // alone, they would make two entries out of one.
    d.writingNotepad = std::vector<std::string>{"They guard the house.", "multi\r\nline"};
    d.paragraphNotepad = std::vector<std::string>{"Dogs are loyal.", "\xB6", ""};
    EXPECT_EQ(vx::encodeHold(d), QByteArray("dogs.thm\r\ndogs bark\r\nDogs are loyal.\r\n"
                                            "Dogs are loyal.\r\n1\r\nthey guard\r\n0\r\nfetch\r\n-3\r\n\r\n"
                                            "They guard the house.\r\nmulti  line\r\n\r\n"
                                            "Dogs are loyal.\r\n\xB6\r\n\r\n"));
}

TEST(HoldFormat, ReadsBackWhatWasWritten) {
    HoldData d;
    d.topicFileName = "cats.thm";
    d.response = "cats purr";
    d.topicSentence = "Cats are calm.";
    d.preBox = std::vector<HoldItem>{{"Cats are calm.", 1}, {"sleep a lot", 0}};
    d.writingNotepad = std::vector<std::string>{"They sleep a lot."};
    d.paragraphNotepad = std::vector<std::string>{"Cats are calm.", "\xB6"};
    // The calls below follow the order of writing; a skipped or swapped one would read the wrong
    // block without any error.
    HoldReader r(vx::encodeHold(d));
    EXPECT_EQ(r.readLine(), "cats.thm");
    EXPECT_EQ(r.readLine(), "cats purr");
    EXPECT_EQ(r.readLine(), "Cats are calm.");
    const auto pre = r.readPreBlock();
    ASSERT_EQ(pre.size(), 2u);
    EXPECT_EQ(pre[1].text, "sleep a lot");
    EXPECT_EQ(pre[0].picked, 1);
    EXPECT_EQ(r.readListBlock(), std::vector<std::string>{"They sleep a lot."});
    EXPECT_EQ(r.readListBlock(), (std::vector<std::string>{"Cats are calm.", "\xB6"}));
    // Past the end every line reads empty, so further lists stay empty.
    EXPECT_TRUE(r.readListBlock().empty());
    EXPECT_EQ(r.readLine(), "");
}

TEST(HoldFormat, AFileThatEndsEarlyLeavesTheRestEmpty) {
    // The last line counts even without a line end. After it lines read as empty, and an empty
    // line ends a block, so a cut file gives empty parts and no error.
    HoldReader r(QByteArray("t.thm\r\nresp"));  // no line end after the second line
    EXPECT_EQ(r.readLine(), "t.thm");
    EXPECT_EQ(r.readLine(), "resp");
    EXPECT_EQ(r.readLine(), "");
    EXPECT_TRUE(r.readPreBlock().empty());
}

TEST(HoldFormat, AMarkThatIsNotANumberIsAnError) {
    struct Case {
        const char* mark;
        // When this is false, the value beside it is not looked at; the test expects an exception
        // instead.
        bool valid;
        int value;
    } cases[] = {{"1", true, 1},   {" 12 ", true, 12}, {"-4", true, -4}, {"+2", true, 2},
                 {"x", false, 0},  {"1a", false, 0},  {"", false, 0},   {"-", false, 0},
                 {"99999999999", false, 0}};
    for (const Case& c : cases) {
        // An item's text, its mark and the closing blank line. With the empty mark the second line
        // is blank too, yet it must be taken as a bad mark and not as the end of the block.
        // 99999999999 is all digits but too large for a 32-bit int.
        HoldReader r(QByteArray("idea\r\n") + c.mark + "\r\n\r\n");
        if (c.valid) {
            const auto items = r.readPreBlock();
            ASSERT_EQ(items.size(), 1u) << c.mark;
            EXPECT_EQ(items[0].picked, c.value) << c.mark;
        } else {
            try {
                r.readPreBlock();
                // Reached only if the call above did not throw. The try block is used instead of
                // EXPECT_THROW because the message is compared as well.
                ADD_FAILURE() << "no error for mark '" << c.mark << "'";
            } catch (const vx::VxError& e) {
                EXPECT_EQ(std::string(e.what()), std::string("'") + c.mark + "' is not a valid integer value");
            }
        }
    }
}

TEST(HoldFile, MissingFileIsAnErrorNamingIt) {
    vxtest::TestDirs dirs;
    const std::string path = dirs.recordDir().toStdString() + "NOBODY5A.HLD";
    try {
        HoldReader::open(vx::systemStorage(), path);
        ADD_FAILURE() << "opened a missing hold file";
    } catch (const vx::VxError& e) {
        // Only the path has to appear in the message; the rest of the wording is left open.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(HoldFile, AFailedWriteLeavesTheOldFileWholeAndIsReported) {
    vxtest::TestDirs dirs;
    const std::string path = dirs.recordDir().toStdString() + "ANN5A.HLD";
    HoldData first;
    first.topicFileName = "a.thm";
    vx::writeHoldFile(vx::systemStorage(), path, first);
    const QByteArray before = vxtest::readFile(QString::fromStdString(path));
    // Empty fields still write their line ends, so the reader finds three lines.
    EXPECT_EQ(before, QByteArray("a.thm\r\n\r\n\r\n"));

    // A nonzero result makes the step fail with that code, and 0 lets it go on, so only the
    // writing of the data fails here.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Write ? 28 : 0; });
    HoldData second;
    second.topicFileName = "b.thm";
    EXPECT_THROW(vx::writeHoldFile(vx::systemStorage(), path, second), vx::VxError);
    // The injector is set through a free function and would outlast this test, so it has to be
    // removed. EXPECT_THROW does not leave the test when it fails, so this line is still reached.
    vx::setWriteFaultInjector(nullptr);
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(path)), before);
}

}  // namespace
