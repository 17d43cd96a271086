/*
 * Tests the record store against files whose expected bytes are built independently from the
 * hand-written layout. A file is one header record, one counter record and then a record per
 * student slot, all of the same size, so slot n lies in record n + 2. Opening reads the counters
 * into the store; the student list, loading, saving and creating then work on the open file, and
 * changed counters reach the disk through a call of their own. Later groups cover the saving flag,
 * the choice of slots and injected read and write failures.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include "core/error.h"
#include "core/record_file.h"
#include "core/record_store.h"
#include "layout.h"
#include "platform/file_lock.h"
#include "support/testdirs.h"
#include "system/system_storage.h"

namespace {

const std::string ProgramDir = "C:\\VEXUM\\";

// A record directory of its own with one record file built from the layout.
class RecordFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = dirs.recordDir() + "UNIT1.TLN";
        // open takes the record size from the store and not from the header in the file, so it has
        // to be set before the first open.
        store.recordSize = 826;
    }
    // The injector is set through a free function and outlives the fixture; removing it here
    // covers a test that ends early.
    void TearDown() override { vx::os::setFileFaultInjector(nullptr); }
    std::unique_ptr<TRecFile> open() { return store.open(vx::systemStorage(), path.toStdString()); }

    void write(const std::string& bytes) {
        QFile f(path);
        // ASSERT leaves write alone and not the test. The file object closes on return, so the
        // bytes are on hand for the next open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string contents() const {
        QByteArray b = vxtest::readFile(path);
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }
    // Record 0 is the header and 1 the counters, so slot 1 is record 3 and starts at byte 2478 for
    // a size of 826.
    std::string record(int n, int size = 826) const { return contents().substr(size_t(n) * size, size_t(size)); }

    // Header padded to a whole record, the counter record, then students.
    void writeFile(const std::string& counterText, const std::vector<layout::Student>& students, int size = 826) {
        std::string b = layout::padded(layout::header(ProgramDir, size), size_t(size)) +
                        layout::counter(counterText, size);
        for (const auto& s : students) b += layout::record(s, size);
        write(b);
    }

    vxtest::TestDirs dirs;
    QString path;
    vx::RecordStore store;
};

// --- header ---------------------------------------------------------------

TEST(RecordHeader, NewHeaderIsTheLayoutPaddedToTheRecordSize) {
    EXPECT_EQ(vx::NewRecordHeader(ProgramDir), layout::padded(layout::header(ProgramDir), 826));
    EXPECT_EQ(vx::RecordHeaderLines(ProgramDir), layout::headerLines(ProgramDir));
}

TEST(RecordHeader, ALongProgramDirectoryGrowsTheRecordSoTheSizeLineFits) {
    const std::string dir = "/" + std::string(600, 'd') + "/";
    // The lines come to 833 bytes here, which is already more than 826 without the size line. Six
    // more bytes have room for up to four digits and CR LF: the size is 839, its line takes five
    // bytes, and one zero byte fills the rest.
    const int lines = static_cast<int>(layout::headerLines(dir).size());
    EXPECT_EQ(vx::RecordSizeFor(lines), lines + 6);
    EXPECT_EQ(vx::RecordSizeFor(200), 826);
    const std::string h = vx::NewRecordHeader(dir);
    EXPECT_EQ(h, layout::padded(layout::header(dir, lines + 6), size_t(lines + 6)));
}

TEST(RecordHeader, ReadsTheLayoutAndRejectsEveryOtherTable) {
    const std::string good = layout::header(ProgramDir);
    // Each table line is type, flag, width, then the name, so counting back from a name gives the
    // width at 1, the flag at 2 and the type at 3.
    std::string flags = good;
    flags[good.find("PT") - 2] = 0;  // the flag byte is not compared
    std::string width = good;
    width[good.find("Name") - 1] = 31;
    std::string type = good;
    type[good.find("WP") - 3] = 9;
    std::string name = good;
    name.replace(good.find("Total rounds"), 5, "total");
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
        int size;
    } cases[] = {
        {"the layout", good, true, 826},
        {"other flag bytes", flags, true, 826},
        {"a larger record size", layout::header(ProgramDir, 1024), true, 1024},
        {"size after blank lines", layout::headerLines(ProgramDir) + "\r\n  900\r\n", true, 900},
        {"another width", width, false, 0},
        {"another type code", type, false, 0},
        {"another field name", name, false, 0},
        {"other signature", "Talorim" + good.substr(7), false, 0},
        {"record size below the data", layout::header(ProgramDir, 825), false, 0},
        {"no record size", layout::headerLines(ProgramDir), false, 0},
        {"no end-of-table line", good.substr(0, good.find(std::string(3, '\0'))) + "826\r\n", false, 0},
        {"empty", "", false, 0},
    };
    // Blank lines and blanks before the size are skipped. A size of 825 is refused because the
    // fields end at 826; a larger one is taken as it stands. In refused rows the size column is
    // not compared.
    for (const Case& c : cases) {
        vx::RecordHeader h = vx::ParseRecordHeader(c.bytes);
        EXPECT_EQ(h.valid, c.valid) << c.what << ": " << h.problem;
        if (c.valid) {
            EXPECT_EQ(h.recordSize, c.size) << c.what;
            EXPECT_EQ(h.programDir, ProgramDir) << c.what;
        } else {
            EXPECT_FALSE(h.problem.empty()) << c.what;
        }
    }
}

TEST(RecordHeader, NoByteSequenceCrashesTheReader) {
    const std::string good = layout::header(ProgramDir);
    // Cut anywhere before the last digit of the size, it is no record file;
    // a size line without its CR LF is still a size.
    const size_t lastDigit = good.size() - 3;
    // The text ends in 826 CR LF, so the last digit is third from the end. Cutting just before it
    // leaves 82, too small for a record; one byte more leaves 826, which is valid.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(vx::ParseRecordHeader(good.substr(0, n)).valid, n > lastDigit) << "cut at " << n;
    // A fixed seed gives the same 2000 inputs on every run, so a crash can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string b = good;
        for (int k = 0; k < 4; ++k) b[random() % b.size()] = static_cast<char>(random() % 256);
        b.resize(random() % (b.size() + 1));
        vx::ParseRecordHeader(b);  // any result, no crash and no read past the end
    }
}

// --- day numbers ----------------------------------------------------------

TEST(DayNumbers, CountFromTheLastDaysOf1899) {
    EXPECT_EQ(vx::DayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(vx::DayNumber(QDate(2000, 1, 1)), 36526);
    // Two days to 1 January 1900, then 31 and 28: February 1900 had no 29th, so this is 61 and not
    // 62.
    EXPECT_EQ(vx::DayNumber(QDate(1900, 3, 1)), 61);
    EXPECT_EQ(vx::DateOfDayNumber(36526), QDate(2000, 1, 1));
    EXPECT_EQ(vx::TodayDayNumber(), vx::DayNumber(QDate::currentDate()));
}

// --- counter record -------------------------------------------------------

TEST_F(RecordFile, AHeaderOnlyFileGetsTheCounterRecordZeroZero) {
    // The header is not padded here; open places the counter record at byte 826, and the gap reads
    // as zeros.
    write(layout::header(ProgramDir));
    auto f = open();
    ASSERT_TRUE(f->isOpen());
    EXPECT_EQ(store.nextSlot, 0);
    EXPECT_EQ(store.studentCount, 0);
    store.readStudentList(*f);
    CloseRecordFile(*f);
    EXPECT_EQ(store.classCodes, std::vector<std::string>{"[NONE]"});
    // The bytes between the header and record 1 stay a hole of zero bytes.
    EXPECT_EQ(contents(), layout::padded(layout::header(ProgramDir), 826) + layout::counter("0,0"));
}

TEST_F(RecordFile, ReadsTheCounterRecord) {
    struct Case {
        const char* text;
        int next, count;
    } cases[] = {
        {"3,2", 3, 2},
        {"0,0", 0, 0},
        {"12,12", 12, 12},
        {"5,12345678", 5, 1000},  // five digits read (12345), then lowered
        {"7,1234", 7, 1000},
        {"999,1000", 999, 1000},
        {"1000,1000", 0, 1000},   // a slot this build does not have, all slots used
        // A slot outside the table: the first free slot, not slot 0.
        {"250000,3", 3, 3},
        {"1500,2", 2, 2},
        {"-3,2", 2, 2},
        {"-4,0", 0, 0},
        {"2,-3", 2, 0},
    };
    // A next slot outside 0 to 999 is replaced by the count, which is the first unused slot:
    // 1500,2 gives 2, as slots 0 and 1 are taken. With 1000 slots used that would be outside as
    // well, so it becomes 0.
    for (const Case& c : cases) {
        writeFile(c.text, {});
        auto f = open();
        EXPECT_EQ(store.nextSlot, c.next) << c.text;
        EXPECT_EQ(store.studentCount, c.count) << c.text;
        CloseRecordFile(*f);
        // The corrected values live in the store; the file keeps its text until the counters are
        // written.
        EXPECT_EQ(record(1), layout::counter(c.text)) << "opening left the counter record alone: " << c.text;
    }
}

TEST_F(RecordFile, ACounterRecordWithoutTwoIntegersAbandonsTheOpenAndClosesTheFile) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"abc,3", "'abc' is not a valid integer value"},
        {"3,", "'' is not a valid integer value"},
        {"3,x1", "'x1' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"12", "'' is not a valid integer value"},
        {"1 2,3", "'1 2' is not a valid integer value"},
        {"99999999999,1", "'99999999999' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        writeFile(c.text, {});
        // 42 is a value none of these files contain. In the second row the first number is valid,
        // yet it must not reach the store: both numbers have to parse before the slot is kept.
        store.nextSlot = 42;
        try {
            open();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const vx::VxError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(store.nextSlot, 42) << c.text;
        // The file is free again at once.
        vx::OpenResult again = vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer);
        // Opening for writing right after the error works just if the failed open has let go of
        // the file and its lock.
        EXPECT_EQ(again.outcome, vx::OpenOutcome::Opened) << c.text;
        EXPECT_EQ(record(1), layout::counter(c.text)) << c.text;
    }
}

TEST_F(RecordFile, AMissingRecordSizeIsAClearErrorNotABadRead) {
    writeFile("0,0", {});
    store.recordSize = 0;
    EXPECT_THROW(open(), vx::VxError);
}

// --- student list ---------------------------------------------------------

TEST_F(RecordFile, StudentListTakesNamesAndClassCodesInOrderOfFirstAppearance) {
    // Put together in pieces because a literal with a zero byte inside would be cut there when
    // turned into a string.
    std::string zeroInName = "ANNA";
    zeroInName += '\0';
    zeroInName += "GARBAGE";
    // The literals are split after the hex escapes: C and 6 are hex digits and would be read as
    // part of the escape.
    writeFile("5,5", {{"SMITH, JOHN", "5B"},
                      {zeroInName, "5b"},
                      {"  LEE, KIM  ", "[NONE]"},
                      {"BROWN, AL", "5B"},
                      {"\t\x01" "CHU, MAY\x1f", "\x85" "6A"}});
    auto f = open();
    store.readStudentList(*f);
    CloseRecordFile(*f);
    ASSERT_EQ(store.students.size(), size_t(vx::MaxStudents));
    EXPECT_EQ(store.students[0].name, "SMITH, JOHN");
    EXPECT_EQ(store.students[1].name, "ANNA");  // text ends at a zero byte
    EXPECT_EQ(store.students[2].name, "LEE, KIM");
    EXPECT_EQ(store.students[4].name, "CHU, MAY");  // bytes 0 to 32 trimmed, not 0x85
    EXPECT_EQ(store.students[4].classCode, "\x85" "6A");
    // Codes are compared with regard to case, and the student whose own code is [NONE] adds no
    // second entry.
    EXPECT_EQ(store.classCodes, (std::vector<std::string>{"[NONE]", "5B", "5b", "\x85" "6A"}));
}

// The list reads its two fields its own way, for speed: on any bytes it
// must read what the record's text rule reads.
TEST_F(RecordFile, TheListReadsNamesAndClassCodesByTheTextRule) {
    std::mt19937 random(11);
    // The values lie around the limits of the trimming rule, 32 and 33, and above 127, where a
    // signed char is negative and a careless comparison would take it for a blank.
    const char alphabet[] = {0, 1, 9, 31, 32, 33, 'A', 'z', ',', 127, char(128), char(0x85), char(255)};
    std::vector<std::string> records;
    for (int i = 0; i < 300; ++i) {
        std::string r = layout::record({});
        // Every length of text, blanks and zero bytes anywhere in the two fields.
        const int fill = int(random() % 46);
        for (int k = 0; k < fill; ++k) r[size_t(k)] = alphabet[random() % sizeof alphabet];
        // With no blank or zero byte to stop at, the name has to end at its width of 30 and not
        // run on into the class code.
        if (i % 7 == 0) r.replace(0, 45, 45, 'x');  // both fields full to their widths
        records.push_back(r);
    }
    std::string b = layout::padded(layout::header(ProgramDir), 826) + layout::counter("300,300");
    for (const std::string& r : records) b += r;
    write(b);
    auto f = open();
    store.readStudentList(*f);
    CloseRecordFile(*f);
    std::vector<std::string> codes{"[NONE]"};
    for (int i = 0; i < 300; ++i) {
        const std::string& r = records[size_t(i)];
        EXPECT_EQ(store.students[size_t(i)].name, vx::RecordText(r, vx::NameField)) << "slot " << i;
        EXPECT_EQ(store.students[size_t(i)].classCode, vx::RecordText(r, vx::ClassCodeField)) << "slot " << i;
        const std::string code = vx::RecordText(r, vx::ClassCodeField);
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    EXPECT_EQ(store.classCodes, codes);
}

// The list is read into a buffer kept between readings: a second, shorter
// file must not show the students of the first where its own bytes end.
TEST_F(RecordFile, AShortFileReadAfterAFullOneShowsNoEarlierStudents) {
    writeFile("3,3", {{"FIRST, ONE", "A"}, {"FIRST, TWO", "B"}, {"FIRST, THREE", "C"}});
    auto f = open();
    store.readStudentList(*f);
    CloseRecordFile(*f);
    ASSERT_EQ(store.students[2].name, "FIRST, THREE");
    writeFile("3,3", {{"SECOND, ONE", "A"}});
    f = open();
    store.readStudentList(*f);
    CloseRecordFile(*f);
    EXPECT_EQ(store.students[0].name, "SECOND, ONE");
    EXPECT_EQ(store.students[1].name, "");
    EXPECT_EQ(store.students[2].name, "");
    // An empty class code is an entry of its own, listed once however many slots have it.
    EXPECT_EQ(store.classCodes, (std::vector<std::string>{"[NONE]", "A", ""}));
}

TEST_F(RecordFile, AFileShorterThanItsCountReadsTheMissingBytesAsAbsent) {
    std::string b = layout::padded(layout::header(ProgramDir), 826) + layout::counter("0,6") +
                    layout::record({"ONE", "A"}) + layout::record({"TWO", "B"});
    b += layout::text("THREE", 30).substr(0, 3);  // the third record cut after "THR"
    write(b);
    auto f = open();
    store.readStudentList(*f);
    EXPECT_EQ(store.students[1].name, "TWO");
    EXPECT_EQ(store.students[2].name, "THR");
    EXPECT_EQ(store.students[2].classCode, "");
    EXPECT_EQ(store.students[5].name, "");
    EXPECT_EQ(store.classCodes, (std::vector<std::string>{"[NONE]", "A", "B", ""}));
    // Slot 4 lies wholly past the end of the file; loading it gives empty text and zeros and no
    // error.
    store.loadStudent(*f, 4);
    EXPECT_EQ(store.record().name, "");
    EXPECT_EQ(store.record().progress, 0);
    CloseRecordFile(*f);
    EXPECT_EQ(contents(), b) << "reading wrote nothing";
}

// --- writing records ------------------------------------------------------

TEST_F(RecordFile, ANewStudentIsWrittenByteForByte) {
    writeFile("0,0", {});
    auto f = open();
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE";  // 31 characters
    store.takeNextSlot(longName, "5B");
    EXPECT_EQ(store.student(), 0);
    EXPECT_EQ(store.nextSlot, 1);
    // The first write puts the advanced next slot on disk before the record exists, as 1,0;
    // createRecord raises the count once the record is written, so a second write is needed to
    // store 1,1.
    store.writeCounters(*f);
    store.createRecord(*f);
    store.writeCounters(*f);
    CloseRecordFile(*f);
    const qint32 today = vx::TodayDayNumber();
    EXPECT_EQ(store.studentCount, 1);
    EXPECT_EQ(store.record().name, longName.substr(0, 30));
    EXPECT_EQ(store.record().classCode, "5B");
    EXPECT_EQ(store.record().comment, "");
    EXPECT_EQ(store.record().lastPlayed, today);
    EXPECT_EQ(store.record().rounds, 0);
    EXPECT_EQ(record(1), layout::counter("1,1"));
    layout::Student expected{longName, "5B"};
    expected.date = today;
    EXPECT_EQ(record(2), layout::record(expected));
    EXPECT_EQ(contents().size(), size_t(3 * 826));
}

TEST_F(RecordFile, SavingWritesEveryFieldAtItsOffset) {
    layout::Student before{"SMITH, JOHN", "5B", "Well done", 45000, 3, 1200, 5000, "/r/SMITH, JOHN5B.HLD", ""};
    writeFile("2,2", {{"OTHER", "X"}, before});
    auto f = open();
    EXPECT_EQ(store.loadStudent(*f, 1), "Well done");
    store.record().rounds += 1;
    store.record().progress = -2;
    store.record().paragraphFile = "  /home/p/para.txt ";
    store.record().holdFile = std::string(300, 'h');  // wider than its 255 bytes
    store.saveStudent(*f);
    CloseRecordFile(*f);
    layout::Student after = before;
    after.comment = "";  // the load took it to be shown
    after.rounds = 4;
    after.progress = -2;
    after.wp = "  /home/p/para.txt ";
    after.hold = std::string(255, 'h');
    // Slot 1 is record 3; the checks after it show that the neighbouring slot and the counters
    // were not touched.
    EXPECT_EQ(record(3), layout::record(after));
    EXPECT_EQ(record(2), layout::record({"OTHER", "X"}));
    EXPECT_EQ(record(1), layout::counter("2,2"));
    // The record now holds what was stored, without surrounding blanks.
    EXPECT_EQ(store.record().paragraphFile, "/home/p/para.txt");
    EXPECT_EQ(store.record().holdFile, std::string(255, 'h'));
}

TEST_F(RecordFile, ALargerRecordSizeIsUsedForEveryRecord) {
    writeFile("1,1", {{"AL", "C", "", 40000, 1, 2, 3, "", ""}}, 1000);
    store.recordSize = 1000;
    auto f = open();
    store.loadStudent(*f, 0);
    EXPECT_EQ(store.record().positionTotal, 3);
    // The counters were 1,1, so BO gets slot 1, which is record 3 and starts at byte 3000 with
    // this size.
    store.takeNextSlot("BO", "C");
    store.createRecord(*f);
    store.writeCounters(*f);
    CloseRecordFile(*f);
    layout::Student bo{"BO", "C"};
    bo.date = vx::TodayDayNumber();
    EXPECT_EQ(record(3, 1000), layout::record(bo, 1000));
    EXPECT_EQ(record(1, 1000), layout::counter("2,2", 1000));
}

TEST_F(RecordFile, LoadingSignsTheStudentInWithTheRecordAndReturnsTheComment) {
    writeFile("2,2", {{"OTHER", "X"}, {"KIM", "4A", " Read page 4 ", 45123, 0, -7, 2147483647, "hold", "wp"}});
    auto f = open();
    EXPECT_FALSE(store.signedIn());
    store.holdSaving();  // left over from an earlier sign-in: this one ends it
    EXPECT_EQ(store.loadStudent(*f, 1), "Read page 4");
    CloseRecordFile(*f);
    EXPECT_EQ(store.student(), 1);
    EXPECT_TRUE(store.saving());
    // The comment is empty here because loading hands it to the caller and takes it out of the
    // record. The day and the rounds are as stored: signing in does not change them.
    const vx::StudentRecord expected{"KIM", "4A", "", 45123, 0, -7, 2147483647, "hold", "wp"};
    EXPECT_EQ(store.record(), expected);
}

TEST_F(RecordFile, FieldLookupsByNameAndNumber) {
    writeFile("1,1", {{"KIM", "4A", "", 45123, 9, 0, 0, "", ""}});
    auto f = open();
    store.loadStudent(*f, 0);
    EXPECT_EQ(FieldByName(*f, "Class code"), std::optional<std::string>("4A"));
    EXPECT_EQ(TextField(*f, vx::NameField), std::optional<std::string>("KIM"));
    EXPECT_EQ(NumberField(*f, vx::RoundsField), std::optional<qint32>(9));
    // Fields count from 0 in table order, so 8 is the first viewer entry, whose width is 0, and 10
    // is the last valid number.
    EXPECT_EQ(NumberField(*f, 8), std::optional<qint32>(0)) << "a viewer entry holds no number";
    // A field the table lacks is no field: the caller decides what to say.
    EXPECT_EQ(FieldByName(*f, "class code"), std::nullopt);
    EXPECT_EQ(NumberField(*f, 11), std::nullopt);
    EXPECT_EQ(TextField(*f, -1), std::nullopt);
}

TEST_F(RecordFile, ATeacherCommentIsTakenOnceAndBlankedByTheNextSave) {
    writeFile("1,1", {{"KIM", "4A", "See me after class", 45000, 2, 0, 0, "", ""}});
    auto f = open();
    // Loading empties the comment in memory alone; the file loses it with the next save. The
    // second load shows that the text was then gone from the disk.
    EXPECT_EQ(store.loadStudent(*f, 0), "See me after class");
    EXPECT_EQ(store.record().comment, "");
    store.saveStudent(*f);
    EXPECT_EQ(store.loadStudent(*f, 0), "");
    CloseRecordFile(*f);
    EXPECT_EQ(record(2), layout::record({"KIM", "4A", "", 45000, 2, 0, 0, "", ""}));
}

// --- saving ---------------------------------------------------------------

TEST(RecordStoreSaving, IsHeldByNameWhileTheStudentStaysSignedIn) {
    vx::RecordStore store;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool signedIn, saving;
    } steps[] = {
        {"fresh", [] {}, false, false},
        {"held with nobody signed in", [&] { store.holdSaving(); }, false, false},
        {"signed in", [&] { store.signIn(3, {}); }, true, true},
        {"held", [&] { store.holdSaving(); }, true, false},
        {"allowed again", [&] { store.allowSaving(); }, true, true},
        {"held, then a new student", [&] { store.holdSaving(); store.takeNextSlot("NEW", "1A"); }, true, true},
        {"signed out", [&] { store.signOut(); }, false, false},
    };
    // The steps share one store, so their order counts. A hold placed with nobody signed in has no
    // effect later: the sign-in after it can save.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(store.signedIn(), s.signedIn) << s.what;
        EXPECT_EQ(store.saving(), s.saving) << s.what;
    }
}

// --- slots ----------------------------------------------------------------

TEST(SlotAssignment, FillsInOrderAndWrapsToTheOldestSlot) {
    vx::RecordStore store;
    struct Case {
        int next, slot, after;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {998, 998, 999}, {999, 999, 0}, {1000, 0, 1}, {-3, 0, 1}};
    // 999 is the last slot, so the next one after it is 0; a value outside the table, 1000 or -3,
    // is treated as 0 and leaves 1.
    for (const Case& c : cases) {
        store.nextSlot = c.next;
        store.takeNextSlot("NEW, ONE", "7C");
        EXPECT_EQ(store.student(), c.slot) << c.next;
        EXPECT_EQ(store.nextSlot, c.after) << c.next;
        EXPECT_EQ(store.students[c.slot].name, "NEW, ONE");
        EXPECT_EQ(store.students[c.slot].classCode, "7C");
    }
}

TEST_F(RecordFile, WithAllSlotsUsedANewStudentReplacesSlotZero) {
    std::vector<layout::Student> all(vx::MaxStudents);
    for (int i = 0; i < vx::MaxStudents; ++i) all[i] = {"S" + std::to_string(i), "C"};
    writeFile("0,1000", all);
    auto f = open();
    int reads = 0;
    // Returning 0 lets each call go through, so this just counts. It is set after open, whose own
    // reads would otherwise be counted.
    vx::os::setFileFaultInjector([&](bool writing, qint64, qint64) {
        reads += !writing;
        return 0;
    });
    store.readStudentList(*f);
    vx::os::setFileFaultInjector(nullptr);
    EXPECT_EQ(reads, 1) << "the whole list in one read";
    EXPECT_EQ(store.students[999].name, "S999");
    store.takeNextSlot("NEWEST", "D");
    store.writeCounters(*f);
    store.createRecord(*f);
    store.writeCounters(*f);
    CloseRecordFile(*f);
    // The count stays at the table's size: replacing slot 0 adds no student, and 1001 would be
    // past the limit.
    EXPECT_EQ(store.studentCount, 1000);
    EXPECT_EQ(record(1), layout::counter("1,1000"));
    layout::Student newest{"NEWEST", "D"};
    newest.date = vx::TodayDayNumber();
    EXPECT_EQ(record(2), layout::record(newest));
    EXPECT_EQ(record(3), layout::record({"S1", "C"}));
}

// --- failures -------------------------------------------------------------

TEST_F(RecordFile, AFailedReadOrWriteIsReportedAndAbandonsTheAction) {
    const std::string original = [] {
        std::string b = layout::padded(layout::header(ProgramDir), 826) + layout::counter("1,1") +
                        layout::record({"KIM", "4A"});
        return b;
    }();
    struct Case {
        const char* what;
        bool writing;
        int err;
        std::function<void(vx::RecordStore&, TRecFile&)> action;
        const char* message;
    } cases[] = {
        {"save", true, ENOSPC, [](vx::RecordStore& store, TRecFile& f) { store.saveStudent(f); }, "Unable to write record 2 of "},
        {"counters", true, EIO, [](vx::RecordStore& store, TRecFile& f) { store.writeCounters(f); }, "Unable to write record 1 of "},
        {"create", true, EIO, [](vx::RecordStore& store, TRecFile& f) { store.takeNextSlot("X", "Y"); store.createRecord(f); },
         "Unable to write record 3 of "},
        {"load", false, EIO, [](vx::RecordStore& store, TRecFile& f) { store.loadStudent(f, 0); }, "Unable to read record 2 of "},
        {"list", false, EIO, [](vx::RecordStore& store, TRecFile& f) { store.readStudentList(f); }, "Unable to read the student records of "},
    };
    for (const Case& c : cases) {
        write(original);
        auto f = open();
        // The record in memory differs from the file in every field, so a save that got through
        // even in part would show in the comparison below.
        store.signIn(0, vx::StudentRecord{"T", "T", "T", 5, 5, 5, 5, "T", "T"});
        const int countBefore = store.studentCount;
        // Set after open so that opening succeeds; calls of the other kind get 0 and go through.
        vx::os::setFileFaultInjector([&](bool writing, qint64, qint64) { return writing == c.writing ? c.err : 0; });
        try {
            c.action(store, *f);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const vx::VxError& e) {
            const std::string m = e.what();
            // Record numbers in the messages count the header as 0: slot 0 is record 2, and the
            // new student gets slot 1, record 3.
            EXPECT_EQ(m.rfind(c.message, 0), 0u) << m;
            EXPECT_NE(m.find(path.toStdString()), std::string::npos) << m;
            EXPECT_NE(m.find(std::strerror(c.err)), std::string::npos) << m;
        }
        vx::os::setFileFaultInjector(nullptr);
        // For create this shows that the count is raised after the record has been written, not
        // before.
        EXPECT_EQ(store.studentCount, countBefore) << c.what;
        CloseRecordFile(*f);
        EXPECT_EQ(contents(), original) << c.what;
    }
}

TEST_F(RecordFile, SlotsOutsideTheTableAreRefused) {
    writeFile("0,0", {});
    auto f = open();
    // Slots run from 0 to MaxStudents - 1, so this is the first one outside.
    EXPECT_THROW(store.loadStudent(*f, vx::MaxStudents), vx::VxError);
    // Signed out there is no current slot, and both calls below need one: they must fail before
    // they write, as the size check shows.
    store.signOut();
    EXPECT_THROW(store.saveStudent(*f), vx::VxError);
    EXPECT_THROW(store.createRecord(*f), vx::VxError);
    CloseRecordFile(*f);
    EXPECT_EQ(contents().size(), size_t(2 * 826));
}

}  // namespace
