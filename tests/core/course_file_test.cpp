/*
 * Tests a text buffer with a line cursor, together with the coded file format it can load. The
 * fixture writes exact bytes to a file, opens a TFileU on it and gathers its error reports; the
 * tests then move the cursor and compare lines and byte positions. Coded files are built here from
 * a signature, a length, a table and a body, so loading is checked without relying on the encoder.
 * The encoder's output is in turn expanded by hand, and the decoder alone is fed in blocks of
 * several sizes.
 */
#include <gtest/gtest.h>

#include "core/coded_format.h"
#include "core/course_file.h"
#include "support/testdirs.h"
#include "system/system_storage.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

// The code is an errno value when the file could not be read, but a file descriptor when a coded
// file is faulty; in that case the name also carries a suffix such as " [Size]".
struct Report {
    std::string name;
    int code;
};

// Each test owns its directory and sees the reports its buffers make.
class FileUTest : public ::testing::Test {
protected:
    // The reporter every buffer of the test is opened with.
    vx::FileErrorReporter reporter() {
        // The callback holds a bare pointer to the fixture. The buffers are locals of the test
        // bodies, so they are gone before the fixture and its list are.
        return [this](const std::string& name, int code) { reports.push_back({name, code}); };
    }

    // The length is passed along with the data, so zero bytes reach the file instead of ending it.
    // The result is the path in the encoding the system uses for file names.
    std::string write(const std::string& bytes, const char* name = "file.txt") {
        return QFile::encodeName(dirs.writeProgramFile(name, QByteArray(bytes.data(), int(bytes.size())))).toStdString();
    }

    vxtest::TestDirs dirs;
    // Grows over a whole test; a loop that expects exactly one report per case has to clear it
    // first.
    std::vector<Report> reports;
};

// The lines and positions a walk from loading to the end produces, the last
// one being the empty cursor.
std::vector<std::pair<std::string, qint32>> walk(TFileU& f) {
    // Loading already leaves the cursor on the first line, so that line is taken before any step.
    std::vector<std::pair<std::string, qint32>> seen{{f.CurrentLine(), f.Position()}};
    // The limit of 100 entries keeps a cursor that never empties from hanging the test; the
    // comparison fails instead.
    while (!f.CursorEmpty() && seen.size() < 100) {
        // Stepped in a statement of its own: as two arguments of one call, NextLine and Position
        // could run in either order.
        std::string line = f.NextLine();
        seen.emplace_back(line, f.Position());
    }
    return seen;
}

using Walk = std::vector<std::pair<std::string, qint32>>;

TEST_F(FileUTest, WalksLinesWithTheirPositions) {
    struct Case {
        const char* name;
        std::string bytes;
        Walk expected;
    };
    // A position is the offset of the first character shown. In x, LF, "  q", LF, y the opening
    // quote is at 2, so the quoted line is at 3 and y at 8. The position also tells a blank line
    // from the empty cursor, since both read as "" but the cursor gives -1. After a zero byte the
    // rest is a single line, CR LF included; that case passes its length of 9 because a plain
    // literal would end at the zero.
    const Case cases[] = {
        {"blank line is a real line", "A\r\n\r\nB\r\n", {{"A", 0}, {"", 3}, {"B", 5}, {"", -1}}},
        {"no line ends is one line", "one line", {{"one line", 0}, {"", -1}}},
        {"line feeds alone end lines", "A\n\nB\n", {{"A", 0}, {"", 2}, {"B", 3}, {"", -1}}},
        {"line feed alone, last line without one", "A\nB", {{"A", 0}, {"B", 2}, {"", -1}}},
        {"line feed alone first", "\nA", {{"", 0}, {"A", 1}, {"", -1}}},
        {"quoted line between line feeds", "x\n\"  q\"\ny\n", {{"x", 0}, {"  q", 3}, {"y", 8}, {"", -1}}},
        {"mixed line ends", "A\r\nB\nC\r\n", {{"A", 0}, {"B", 3}, {"C", 5}, {"", -1}}},
        {"last line without CR LF", "A\r\nB", {{"A", 0}, {"B", 3}, {"", -1}}},
        {"two quotes make an empty line", "x\r\n\"\"\r\ny\r\n", {{"x", 0}, {"", 4}, {"y", 7}, {"", -1}}},
        {"quotes keep spaces", "x\r\n\"  x\"\r\ny", {{"x", 0}, {"  x", 4}, {"y", 10}, {"", -1}}},
        {"first line is never unquoted", "\"a\"\r\nb", {{"\"a\"", 0}, {"b", 5}, {"", -1}}},
        {"missing closing quote drops the opening one", "x\r\n\"ab\r\ny", {{"x", 0}, {"ab", 4}, {"y", 8}, {"", -1}}},
        {"inner quote is not a closing one", "x\r\n\"a\"b\"\r\n", {{"x", 0}, {"a\"b\"", 4}, {"", -1}}},
        {"quoted last line of the file", "x\r\n\"q\"", {{"x", 0}, {"q", 4}, {"", -1}}},
        {"zero byte ends the line split", std::string("A\r\nB\0C\r\nD", 9), {{"A", 0}, {"B", 3}, {"C\r\nD", 5}, {"", -1}}},
        {"line feeds after a CR LF are lines of their own", "A\r\n\n\nB", {{"A", 0}, {"", 3}, {"", 4}, {"B", 5}, {"", -1}}},
        {"empty file", "", {{"", 0}, {"", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFileU f(vx::systemStorage(), write(c.bytes), reporter());
        EXPECT_FALSE(f.ErrorReported());
        EXPECT_EQ(walk(f), c.expected);
    }
    // Nothing clears the list in the loop, so one check here covers each of the cases.
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileUTest, StepsBackToThePreviousLine) {
    TFileU f(vx::systemStorage(), write("A\r\n\r\nB\r\n"), reporter());
    f.NextLine();
    EXPECT_EQ(f.NextLine(), "B");
    EXPECT_EQ(f.PrevLine(), "");
    EXPECT_FALSE(f.CursorEmpty());
    EXPECT_EQ(f.Position(), 3);
    EXPECT_EQ(f.PrevLine(), "A");
    // On the first line a step back stays there and returns the line again; it does not empty the
    // cursor.
    EXPECT_EQ(f.PrevLine(), "A");
    EXPECT_EQ(f.Position(), 0);
    EXPECT_EQ(f.NextLine(), "");
    EXPECT_EQ(f.NextLine(), "B");
}

TEST_F(FileUTest, StepsBackOverLinesThatEndInALineFeedAlone) {
    TFileU f(vx::systemStorage(), write("A\n\nB\r\nC\n"), reporter());
    EXPECT_EQ(f.NextLine(), "");
    EXPECT_EQ(f.NextLine(), "B");
    EXPECT_EQ(f.NextLine(), "C");
    // A is at 0, the blank line at 2, B at 3 and its CR LF at 4 and 5, which puts C at 6. The step
    // back from here has to cross a CR LF, and the ones after it a single LF.
    EXPECT_EQ(f.Position(), 6);
    EXPECT_EQ(f.PrevLine(), "B");
    EXPECT_EQ(f.PrevLine(), "");
    EXPECT_EQ(f.Position(), 2);
    EXPECT_EQ(f.PrevLine(), "A");
    EXPECT_EQ(f.PrevLine(), "A");
}

TEST_F(FileUTest, SteppingBackOntoAnUnquotedLineShowsItsOpeningQuote) {
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    const std::string e = eol;
    TFileU f(vx::systemStorage(), write("x" + e + "\"q\"" + e + "?help" + e + "end" + e), reporter());
    EXPECT_EQ(f.NextLine(), "q");
    EXPECT_EQ(f.NextLine(), "?help");
    // Going forward, the cursor stops behind the opening quote; going back, it stops on it. With
    // CR LF the quote is at 3 and q at 4, so the position expected next is 3. The closing quote is
    // missing in both directions.
    EXPECT_EQ(f.PrevLine(), "\"q");
    EXPECT_EQ(f.Position(), qint32(1 + e.size()));
    // Forward again passes the same lines; the quote is not stripped twice.
    EXPECT_EQ(f.NextLine(), "?help");
    EXPECT_EQ(f.NextLine(), "end");
    EXPECT_EQ(f.PrevLine(), "?help");
    EXPECT_EQ(f.PrevLine(), "\"q");
    EXPECT_EQ(f.PrevLine(), "x");
  }
}

TEST_F(FileUTest, PrevLineOnAnEmptyCursorKeepsItEmpty) {
    TFileU f(vx::systemStorage(), write("A\r\nB"), reporter());
    f.NextLine();
    f.NextLine();
    ASSERT_TRUE(f.CursorEmpty());
    // Once past the end, stepping back does not find the last line again. ResetCursor does get out
    // of this state, because the text is still loaded.
    EXPECT_EQ(f.PrevLine(), "");
    EXPECT_TRUE(f.CursorEmpty());
    f.ResetCursor();
    EXPECT_EQ(f.CurrentLine(), "A");
    EXPECT_EQ(f.Position(), 0);
}

TEST_F(FileUTest, CurrentLineTailDropsTheMarker) {
    TFileU f(vx::systemStorage(), write("?help text\r\n?\r\n"), reporter());
    EXPECT_EQ(f.CurrentLineTail(), "help text");
    f.NextLine();
    // A line that holds the marker alone has an empty tail; it does not run on into the line end.
    EXPECT_EQ(f.CurrentLineTail(), "");
}

TEST_F(FileUTest, SavedCursorsComeBack) {
    TFileU f(vx::systemStorage(), write("one\r\ntwo\r\nthree\r\n"), reporter());
    f.NextLine();
    const vx::SavedCursor atTwo = f.SaveCursor();
    f.NextLine();
    f.RestoreCursor(atTwo);
    EXPECT_EQ(f.CurrentLine(), "two");
    EXPECT_EQ(f.Position(), 5);

    // A default SavedCursor stands for the empty cursor, so restoring it empties the cursor and
    // NextLine cannot leave that state.
    f.RestoreCursor(vx::SavedCursor{});
    EXPECT_TRUE(f.CursorEmpty());
    EXPECT_EQ(f.CurrentLine(), "");
    EXPECT_EQ(f.NextLine(), "");

    // A value from elsewhere that lies outside this text empties the cursor.
    f.RestoreCursor(vx::SavedCursor{5000});
    EXPECT_TRUE(f.CursorEmpty());
    f.RestoreCursor(vx::SavedCursor{-7});
    EXPECT_TRUE(f.CursorEmpty());
}

// A plain file's size is kept in 16 bits and wraps without a report, unlike a coded file, where a
// length of 65536 is refused.
TEST_F(FileUTest, SixtyFourKilobytesLoadModuloTheSixteenBitSize) {
    {
        // 65536 wraps to 0, so the buffer behaves as it does for an empty file: one empty line at
        // 0, then the empty cursor.
        TFileU f(vx::systemStorage(), write(std::string(65536, 'a')), reporter());
        EXPECT_FALSE(f.ErrorReported());
        EXPECT_EQ(f.Size(), 0);
        EXPECT_EQ(f.CurrentLine(), "");
        EXPECT_EQ(f.Position(), 0);
        EXPECT_EQ(f.NextLine(), "");
        EXPECT_EQ(f.Position(), -1);
    }
    {
        // 2 + 65535 is 65537 bytes, which wraps to 1, so only the x is left.
        TFileU f(vx::systemStorage(), write("xy" + std::string(65535, 'a')), reporter());
        EXPECT_EQ(f.Size(), 1);
        EXPECT_EQ(f.CurrentLine(), "x");
    }
    {
        // The largest size that loads whole. The CR LF takes the last two bytes, so the step after
        // the first line reaches the end and finds no further blank line.
        std::string big(65535, 'b');
        big[65533] = '\r';
        big[65534] = '\n';
        TFileU f(vx::systemStorage(), write(big), reporter());
        EXPECT_EQ(f.Size(), 65535);
        EXPECT_EQ(f.CurrentLine(), std::string(65533, 'b'));
        EXPECT_EQ(f.NextLine(), "");
        EXPECT_TRUE(f.CursorEmpty());
    }
}

TEST_F(FileUTest, UnreadableFilesAreReportedOnce) {
    QDir(dirs.programDir()).mkdir("adir");
    const std::string missing = QFile::encodeName(dirs.programDir() + "missing.scr").toStdString();
    const std::string directory = QFile::encodeName(dirs.programDir() + "adir").toStdString();
    struct Case {
        std::string path;
        int code;
    };
    // A missing file and a directory fail with different errno values, but must leave the buffer
    // in the same state.
    for (const Case& c : {Case{missing, ENOENT}, Case{directory, EISDIR}}) {
        SCOPED_TRACE(c.path);
        reports.clear();
        TFileU f(vx::systemStorage(), c.path, reporter());
        EXPECT_TRUE(f.ErrorReported());
        EXPECT_FALSE(f.HasText());
        EXPECT_TRUE(f.CursorEmpty());
        EXPECT_EQ(f.Position(), -1);
        EXPECT_EQ(f.CurrentLine(), "");
        EXPECT_EQ(f.NextLine(), "");
        EXPECT_EQ(f.PrevLine(), "");
        // With no text loaded, neither a reset nor a saved offset of 0, which is valid in a loaded
        // file, may bring the cursor back.
        f.ResetCursor();
        EXPECT_TRUE(f.CursorEmpty());
        f.RestoreCursor(vx::SavedCursor{0});
        EXPECT_TRUE(f.CursorEmpty());
        f.Report(c.path, 99);  // a buffer reports at most once
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, c.path);
        EXPECT_EQ(reports[0].code, c.code);
    }
}

// --- coded files, laid out byte by byte here ---

std::string le32(quint32 n) {
    std::string s;
    // Lowest byte first, by shifting, so the result does not depend on the byte order of the
    // machine: 70000 is 0x11170 and gives 70 11 01 00.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return s;
}

// A table in which every byte stands for itself except the given entries.
std::string table(const std::vector<std::pair<unsigned char, std::string>>& special) {
    // Holds 256 entries in byte order, each a length byte followed by that many bytes. With
    // nothing special each entry takes two bytes, 512 in all; an empty entry is a lone zero.
    std::string t;
    for (int b = 0; b < 256; ++b) {
        std::string e(1, static_cast<char>(b));
        for (const auto& s : special)
            if (s.first == b) e = s.second;
        t.push_back(static_cast<char>(e.size()));
        t += e;
    }
    return t;
}

TEST_F(FileUTest, CodedFilesDecodeThroughTheirTable) {
    // 0x01 expands to CR LF, 0x02 to "the ", 0x03 to nothing.
    const std::string plain = "the cat\r\n\r\n\"  the \"\r\nend";
    // The body literal is split because a hex escape takes in the hex digits after it: "\x02cat"
    // would read the c and a as part of the number. These 16 body bytes expand to the 24 of the
    // plain text.
    const std::string coded = "!!TALORIN" + le32(quint32(plain.size())) +
                              table({{1, "\r\n"}, {2, "the "}, {3, ""}}) +
                              "\x02" "cat\x01\x03\x01\"  \x02\"\x01" "end";
    TFileU f(vx::systemStorage(), write(coded, "topic.thm"), reporter());
    EXPECT_FALSE(f.ErrorReported());
    EXPECT_EQ(f.Size(), plain.size());
    // Positions count expanded bytes, not coded ones: "the cat" and its CR LF fill 0 to 8, the
    // blank line is at 9, and the quote at 11 puts its line at 12.
    EXPECT_EQ(walk(f), (Walk{{"the cat", 0}, {"", 9}, {"  the ", 12}, {"end", 21}, {"", -1}}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileUTest, CodedBodyShorterThanItsLengthLeavesEmptyLines) {
    // The length promises 4 bytes and the body gives 2. The size stays 4 and the two missing bytes
    // act like zero bytes: the first ends "ab", the second is an empty line at 3.
    const std::string coded = "!!TALORIN" + le32(4) + table({}) + "ab";
    TFileU f(vx::systemStorage(), write(coded), reporter());
    EXPECT_FALSE(f.ErrorReported());
    EXPECT_EQ(f.Size(), 4);
    EXPECT_EQ(walk(f), (Walk{{"ab", 0}, {"", 3}, {"", -1}}));
}

TEST_F(FileUTest, FaultyCodedFilesAreReportedWithoutText) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* suffix;
    };
    // The suffix tells which part was refused. A length must fit in 16 bits, and the body may not
    // outgrow it: two bytes of 0x01 expand to 8 where 5 were announced. The cut table keeps 300 of
    // its 512 bytes.
    const Case cases[] = {
        {"length of 70000", "!!TALORIN" + le32(70000) + table({}) + "abc", " [Size]"},
        {"length of 65536", "!!TALORIN" + le32(65536) + table({}), " [Size]"},
        {"length cut short", "!!TALORIN\x05\x00", " [Size]"},
        {"body expands past its length", "!!TALORIN" + le32(5) + table({{1, "abcd"}}) + "\x01\x01", " [Size]"},
        {"table cut short", "!!TALORIN" + le32(3) + table({}).substr(0, 300), " [Table]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Kept in a variable because the reported name is this path with the suffix added.
        const std::string path = write(c.bytes);
        TFileU f(vx::systemStorage(), path, reporter());
        EXPECT_TRUE(f.ErrorReported());
        EXPECT_FALSE(f.HasText());
        EXPECT_EQ(f.Size(), 0);
        EXPECT_TRUE(f.CursorEmpty());
        EXPECT_EQ(f.NextLine(), "");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, path + c.suffix);
        EXPECT_GE(reports[0].code, 0);  // the descriptor the file had
    }
}

TEST_F(FileUTest, ShortOrUnsignedFilesArePlain) {
    // The first text is one byte short of the nine-byte signature, and the second has it in lower
    // case, which does not match. The length of 13 keeps the zero bytes in the string.
    for (const std::string& bytes : {std::string("!!TALORI"), std::string("!!talorin\x03\x00\x00\x00", 13)}) {
        SCOPED_TRACE(bytes);
        TFileU f(vx::systemStorage(), write(bytes), reporter());
        EXPECT_FALSE(f.ErrorReported());
        EXPECT_EQ(f.Size(), bytes.size());
        // The line stops at the first zero byte. Without one, find returns npos and substr gives
        // the whole text.
        EXPECT_EQ(f.CurrentLine(), bytes.substr(0, bytes.find('\0')));
    }
}

// --- the encoder ---

TEST(CodedEncoder, WritesTheLayoutAndDecodesBackByteForByte) {
    // 768 bytes in which each byte value occurs three times, zero and the line end characters
    // included.
    std::string every;
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
    const std::string lesson =
        "//title\r\nWriting a Paragraph\r\n//sections\r\nIntro\r\nIdeas\r\nedit\r\n\r\n"
        "Think about the topic and write down the ideas that come to you.\\\\Press OK when you are ready.\r\n"
        "?Write one idea on each line of the box and then press the Done button.\r\n";
    const std::string cases[] = {"", "a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", every, lesson,
                                 std::string(65535, 'z')};
    for (const std::string& plain : cases) {
        SCOPED_TRACE(plain.size());
        const std::string coded = vx::encodeCoded(plain);
        // Nine bytes of signature, four of length and at least one length byte for each of the 256
        // entries, even if an entry is empty.
        ASSERT_GE(coded.size(), 13u + 256u);
        EXPECT_EQ(coded.substr(0, 9), "!!TALORIN");
        EXPECT_EQ(coded.substr(9, 4), le32(quint32(plain.size())));
        // Walk the table by hand and expand the body.
        std::vector<std::string> entries;
        std::size_t at = 13;
        for (int b = 0; b < 256; ++b) {
            ASSERT_LT(at, coded.size() + 1);
            // The cast matters here and in the body below: where char is signed, a value over 127
            // would turn negative and give a wrong length or index.
            const std::size_t n = static_cast<unsigned char>(coded[at]);
            entries.push_back(coded.substr(at + 1, n));
            at += 1 + n;
        }
        std::string expanded;
        // The walk over the table has left the offset on the first body byte; each byte from here
        // on is an index into the entries.
        for (; at < coded.size(); ++at) expanded += entries[static_cast<unsigned char>(coded[at])];
        EXPECT_EQ(expanded, plain);
    }
}

TEST(CodedEncoder, ShrinksCourseText) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Now write a sentence about the idea that you picked. Tell the reader more about it.\\\\"
                "Press OK when you are done.\r\n?Use your own words; a good sentence says one thing.\r\n";
    const std::string coded = vx::encodeCoded(text);
    // The signature, length and table count too, so the body alone has to come out well under
    // half.
    EXPECT_LT(coded.size(), text.size() / 2);
}

TEST(CodedEncoder, RefusesTextsOverTheLimit) {
    // One byte over the largest text the round trip above uses. The encoder throws instead of
    // writing a length that loading would refuse.
    EXPECT_THROW(vx::encodeCoded(std::string(65536, 'a')), std::length_error);
}

TEST(CodedDecoder, DecodesAcrossBlockBoundaries) {
    const std::string plain = "Blocks may split an entry or the length anywhere.\r\n";
    const std::string coded = vx::encodeCoded(plain);
    for (std::size_t step : {std::size_t(1), std::size_t(3), std::size_t(2046)}) {
        SCOPED_TRACE(step);
        vx::CodedDecoder d;
        // The decoder is fed from offset 9, behind the signature, so its first bytes are the
        // length. Steps of 1 and 3 split that four-byte field, and min shortens the last block to
        // what is left.
        for (std::size_t i = 9; i < coded.size(); i += step) d.feed(coded.data() + i, std::min(step, coded.size() - i));
        d.finish();
        EXPECT_FALSE(d.failed());
        EXPECT_EQ(d.text(), plain);
    }
}

}  // namespace
