/*
 * Feeds RTF source to vx::parseRtf and compares what comes back: the paragraph texts, the styled
 * runs inside a paragraph, and the joined plain text. A table of small inputs covers text and
 * escapes, and looks at paragraph texts only. Separate tests cover styles, deep nesting and random
 * bytes. The last two go through vx::readRtfFile and the system storage instead, so they depend on
 * files on disk.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <random>
#include <string>
#include <vector>

#include "core/rtf_reader.h"
#include "support/testdirs.h"
#include "system/system_storage.h"

namespace {

using Texts = std::vector<std::string>;

// Reduces a document to one string per paragraph. Run boundaries and styles are lost here, so a
// case built on this cannot notice a wrong style.
Texts paragraphs(const QByteArray& rtf) {
    Texts out;
    for (const auto& p : vx::parseRtf(rtf).paragraphs) out.push_back(p.text());
    return out;
}

// Expected texts are single-byte strings in the Windows-1252 layout, where the euro sign is 0x80
// and e acute is 0xE9.
struct TextCase {
    const char* name;
    // A byte array carries its own length, so a case can contain a NUL byte.
    QByteArray rtf;
    Texts paragraphs;
};

// GoogleTest finds this by argument lookup and shows the name when a case fails. Without it the
// parameter would be printed as raw bytes, since the instantiation gives the cases no names of
// their own.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ParagraphsAsRead) {
    const auto& c = GetParam();
    EXPECT_EQ(paragraphs(c.rtf), c.paragraphs);
}

// Adjacent literals such as "\x80" "5" are split because a hex escape takes in every hex digit
// that follows. BinaryDataSkipped passes its length, 19, because construction from a plain C
// string would stop at the embedded NUL; the three bytes after \bin3 are an opening brace, a
// closing brace and that NUL, and the braces must not count as groups. In UnicodeFallbackCountUc2
// the two skipped units are \'e9, counted as one, and x, which leaves y.
INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfText,
    ::testing::Values(
        TextCase{"Paragraphs", "{\\rtf1 Hello\\par World}", {"Hello", "World"}},
        TextCase{"FinalParIsNoEmptyParagraph", "{\\rtf1 One\\par\r\n}", {"One"}},
        TextCase{"EmptyParagraphBetween", "{\\rtf1 A\\par\\par B}", {"A", "", "B"}},
        TextCase{"LineEndsInTheFileAreNoText", "{\\rtf1 Hel\r\nlo}", {"Hello"}},
        TextCase{"BlankAfterAControlWordDelimitsIt", "{\\rtf1\\b  two}", {" two"}},
        TextCase{"LineAndTab", "{\\rtf1 a\\line b\\tab c}", {"a\nb\tc"}},
        TextCase{"BackslashLineEndIsAParagraph", "{\\rtf1 a\\\nb}", {"a", "b"}},
        TextCase{"FontColourStyleInfoSkipped",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1 Arial;}}"
                 "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
                 "{\\info{\\title A title}{\\author Someone}}Body}",
                 {"Body"}},
        TextCase{"StarDestinationSkipped", "{\\rtf1{\\*\\generator Writer 1.0;}{\\*\\unknown x{y}z}Text}", {"Text"}},
        TextCase{"FieldShowsItsResult",
                 "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}", {"Link"}},
        TextCase{"HexEscape", "{\\rtf1 caf\\'e9 \\'93q\\'94}", {"caf\xE9 \x93q\x94"}},
        TextCase{"BrokenHexEscapeDropped", "{\\rtf1 a\\'zzb}", {"azzb"}},
        TextCase{"CutHexEscapeAtEnd", "{\\rtf1 a\\'e", {"a"}},
        TextCase{"UnicodeWithFallback", "{\\rtf1 caf\\u233?s}", {"caf\xE9s"}},
        TextCase{"UnicodeEuroIsItsByte", "{\\rtf1 \\u8364?5}", {"\x80" "5"}},
        TextCase{"UnicodeWithoutSingleByteForm", "{\\rtf1 \\u20013?x}", {"?x"}},
        TextCase{"UnicodeNegative", "{\\rtf1 \\u-4064?}", {"?"}},
        TextCase{"UnicodeFallbackCountUc2", "{\\rtf1\\uc2 \\u233\\'e9xy}", {"\xE9y"}},
        TextCase{"UnicodeFallbackCountUc0", "{\\rtf1\\uc0 \\u233 e}", {"\xE9" "e"}},
        TextCase{"UcIsPerGroup", "{\\rtf1{\\uc0 \\u233}\\u233?}", {"\xE9\xE9"}},
        TextCase{"UnicodeCutAtEnd", "{\\rtf1 ab\\u", {"ab"}},
        TextCase{"Symbols", "{\\rtf1 \\\\ \\{x\\} a\\~b c\\-d e\\_f}", {"\\ {x} a\xA0" "b cd e-f"}},
        TextCase{"NamedCharacters", "{\\rtf1 \\lquote a\\rquote \\emdash \\bullet}", {"\x91" "a\x92\x97\x95"}},
        TextCase{"BinaryDataSkipped", QByteArray("{\\rtf1 a\\bin3 {}\0b}", 19), {"ab"}},
        TextCase{"BinaryLengthBeyondTheEnd", "{\\rtf1 a\\bin999 xyz}", {"a"}},
        TextCase{"ExtraClosingBraces", "{\\rtf1 a}}} b", {"a b"}},
        TextCase{"UnclosedGroups", "{\\rtf1 a{\\b b{\\i c", {"abc"}},
        TextCase{"LoneBackslashAtEnd", "{\\rtf1 abc\\", {"abc"}},
        TextCase{"HugeParameter", "{\\rtf1\\fs99999999999999999999 x\\uc99999999999 y}", {"xy"}},
        TextCase{"NotRtfIsPlainText", "Line one\r\nLine two\nthree", {"Line one", "Line two", "three"}},
        TextCase{"Empty", "", {""}}));

// A group inherits the style around it and gives it back on closing: c is bold and italic because
// its group sits inside the bold one, and d has neither. Inside the last group \plain clears all
// three styles at once, so g is bare before any brace closes.
TEST(Rtf, StylesFollowTheGroups) {
    const vx::RtfDocument doc =
        vx::parseRtf("{\\rtf1 a{\\b b{\\i c}}\\ul d\\ulnone e{\\b\\i\\ul f\\plain g}\\b1 h\\b0 i\\fs28 j}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    struct Expect {
        std::string text;
        bool b, i, u;
        // Size in half points, so 28 means 14 point; 0 stands for text with no \fs before it.
        int half;
    };
    const std::vector<Expect> expected = {
        {"a", false, false, false, 0}, {"b", true, false, false, 0}, {"c", true, true, false, 0},
        {"d", false, false, true, 0},  {"e", false, false, false, 0}, {"f", true, true, true, 0},
        {"g", false, false, false, 0}, {"h", true, false, false, 0},  {"i", false, false, false, 0},
        {"j", false, false, false, 28}};
    const auto& runs = doc.paragraphs[0].runs;
    // Stops the test on a different count, because the loop below indexes both lists with the same
    // k.
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(expected[k].text);
        EXPECT_EQ(runs[k].text, expected[k].text);
        EXPECT_EQ(runs[k].bold, expected[k].b);
        EXPECT_EQ(runs[k].italic, expected[k].i);
        EXPECT_EQ(runs[k].underline, expected[k].u);
        EXPECT_EQ(runs[k].halfPoints, expected[k].half);
    }
}

// The two bold groups are separate in the source but equal in style, so they must come out as one
// run. Of the two blanks after \b and \b0, the first ends the control word and the second is text,
// hence the leading blank in " three".
TEST(Rtf, RunsOfOneStyleAreJoined) {
    const vx::RtfDocument doc = vx::parseRtf("{\\rtf1 {\\b one}{\\b  two}\\b0  three}");
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, "one two");
    EXPECT_EQ(doc.paragraphs[0].runs[1].text, " three");
}

// The two breaks stay distinguishable: CR LF stands between paragraphs, a bare LF for \line, and
// nothing follows the last paragraph.
TEST(Rtf, PlainTextJoinsParagraphsWithCrLf) {
    EXPECT_EQ(vx::parseRtf("{\\rtf1 A\\par B\\line C}").plainText(), "A\r\nB\nC");
}

// Deep nesting costs neither stack nor memory, and a closing brace after
// the cap still balances.
TEST(Rtf, DeepNestingIsReadToTheEnd) {
    const int depth = 200000;
    QByteArray rtf = "{\\rtf1 a";
    // The letter b sits 200000 groups below a, and c follows the same number of closing braces.
    // All three must land in one paragraph.
    rtf += QByteArray(depth, '{') + "b" + QByteArray(depth, '}') + "c}";
    EXPECT_EQ(paragraphs(rtf), Texts{"abc"});

    // The same depth inside a destination that is skipped. Only an exact brace count finds the end
    // of the font table: ending early would let "hidden" through, ending late would swallow
    // "shown".
    QByteArray skipped = "{\\rtf1 {\\fonttbl";
    skipped += QByteArray(depth, '{') + "hidden" + QByteArray(depth, '}') + "}shown}";
    EXPECT_EQ(paragraphs(skipped), Texts{"shown"});
}

// Whatever the bytes, reading ends and every output byte comes from at least
// one input byte.
TEST(Rtf, RandomInputIsReadSafely) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20261218);
    const char alphabet[] = "{}\\'*abuclinepartbfs0123456789- ?\r\n\xE9\x00";
    for (int round = 0; round < 2000; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        const int length = int(random() % 300);
        for (int k = 0; k < length; ++k)
            rtf += (random() % 4 == 0) ? char(random() % 256) : alphabet[random() % (sizeof alphabet - 1)];
        const vx::RtfDocument doc = vx::parseRtf(rtf);
        ASSERT_FALSE(doc.paragraphs.empty());
        // The tightest case is a backslash before a line end: two bytes in, and CR LF out. On
        // failure the input is printed as hex because it may hold unprintable bytes.
        ASSERT_LE(doc.plainText().size(), size_t(rtf.size())) << rtf.toHex().toStdString();
    }
}

TEST(Rtf, BundledContactFileReads) {
    // The path is joined by plain concatenation, so sourceDir() has to end with a separator.
    const auto doc = vx::readRtfFile(vx::systemStorage(), vxtest::sourceDir() + "course/Contact.rtf");
    ASSERT_TRUE(doc.has_value());
    ASSERT_GE(doc->paragraphs.size(), 3u);
    // The word must lie within a single bold run; a style change in the middle of it would hide it
    // from this search.
    bool boldHeading = false;
    for (const auto& p : doc->paragraphs)
        for (const auto& r : p.runs)
            if (r.bold && r.text.find("support") != std::string::npos) boldHeading = true;
    EXPECT_TRUE(boldHeading);
    // A backslash in the text would mean that a control word leaked through, and a font name that
    // the font table was not skipped.
    EXPECT_EQ(doc->plainText().find("\\"), std::string::npos);
    EXPECT_EQ(doc->plainText().find("Times New Roman"), std::string::npos);
}

// A missing file yields no value at all, which differs from empty input: that parses to one empty
// paragraph.
TEST(Rtf, MissingFileReadsAsNothing) {
    vxtest::TestDirs dirs;
    EXPECT_FALSE(vx::readRtfFile(vx::systemStorage(), dirs.programDir() + "Contact.rtf").has_value());
}

}  // namespace
