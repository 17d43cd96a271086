/*
 * Checks how the text of a box is made ready: an answer is put in place of each %s or %S, then the
 * result is cut into lines at backslashes. Both steps run as tables of named cases, which GetParam
 * hands one at a time to a single comparison. The closing tests cover the length limit after a
 * line break and the two steps run together through formatBoxText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/box_text.h"

namespace {

using Lines = std::vector<std::string>;

struct PlaceholderCase {
    const char* name;
    std::string text;
    std::string response;
    std::string shown;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; a failure
// then shows the case's name instead of a dump of its strings.
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, AnswerStandsInForPercentS) {
    const auto& c = GetParam();
    EXPECT_EQ(vx::substituteResponse(c.text, c.response), c.shown);
}

// Starts in lower case, so a capital in an expected text can come only from the substitution.
const std::string Dog = "the dog barks";

// Blanks before the placeholder are skipped, and the character found there decides. After '.',
// ',', '!' or '0', or with nothing but blanks before it, the answer gets a capital; after a
// letter, '?', ':', '1' or a byte such as 0xE9 it keeps its case. A %s inside the answer is not
// replaced again.
INSTANTIATE_TEST_SUITE_P(
    BoxText, Placeholders,
    ::testing::Values(
        PlaceholderCase{"AtStart", "%S.", Dog, "The dog barks."},
        PlaceholderCase{"LowerCaseAfterLetter", "I think that %s.", Dog, "I think that the dog barks."},
        PlaceholderCase{"QuestionMarkKeepsCase", "Why? %S", Dog, "Why? the dog barks"},
        PlaceholderCase{"ColonKeepsCase", "Answer: %S", Dog, "Answer: the dog barks"},
        PlaceholderCase{"FullStopCapitalises", "Done. %S", Dog, "Done. The dog barks"},
        PlaceholderCase{"CommaCapitalises", "1, %S", Dog, "1, The dog barks"},
        PlaceholderCase{"ExclamationCapitalises", "Yes!   %S", Dog, "Yes!   The dog barks"},
        PlaceholderCase{"DigitZeroCapitalises", "0 %S", Dog, "0 The dog barks"},
        PlaceholderCase{"DigitOneKeepsCase", "1 %S", Dog, "1 the dog barks"},
        PlaceholderCase{"AfterLineBreak", "First.\\%S", Dog, "First.\\The dog barks"},
        PlaceholderCase{"OnlyBlanksBefore", "   %S", Dog, "   The dog barks"},
        // The look back stops at the first character whatever it is.
        PlaceholderCase{"LetterAtStartThenBlanks", "a  %S", Dog, "a  the dog barks"},
        PlaceholderCase{"NoPlaceholder", "50% of it", Dog, "50% of it"},
        PlaceholderCase{"LonePercentAtEnd", "All 100%", Dog, "All 100%"},
        PlaceholderCase{"TwoJudgedApart", "%S, or is it that %s?", Dog,
                        "The dog barks, or is it that the dog barks?"},
        PlaceholderCase{"SecondAfterFullStop", "I see %s. %S", Dog, "I see the dog barks. The dog barks"},
        // The second is judged only on the text after the first placeholder.
        PlaceholderCase{"SecondRightAfterFirst", "we %S%S", Dog, "we the dog barksThe dog barks"},
        PlaceholderCase{"AnswerHoldingPercentS", "%S and %S", "100%s sure",
                        "100%s sure and 100%s sure"},
        PlaceholderCase{"CapitalOnlyForLetters", "%S", "1st place", "1st place"},
        PlaceholderCase{"AccentedLetterUnchanged", "%S", "\xE9t\xE9", "\xE9t\xE9"},
        PlaceholderCase{"EmptyAnswer", "Now %S.", "", "Now ."},
        PlaceholderCase{"HighByteBeforeKeepsCase", "caf\xE9 %S", Dog, "caf\xE9 the dog barks"}));

struct SplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class LineBreaks : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineBreaks, BackslashEndsALine) {
    const auto& c = GetParam();
    EXPECT_EQ(vx::splitBoxLines(c.text), c.lines);
}

// One backslash in the text is written as two in these literals. Each one ends a line even with
// nothing beside it, so n of them give n + 1 lines, and an empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    BoxText, LineBreaks,
    ::testing::Values(SplitCase{"OneLine", "Just one", {"Just one"}},
                      SplitCase{"OneBackslash", "First line\\Second line", {"First line", "Second line"}},
                      SplitCase{"TwoLeaveEmptyLine", "A\\\\B", {"A", "", "B"}},
                      SplitCase{"LeadingBackslash", "\\Second", {"", "Second"}},
                      SplitCase{"TrailingBackslash", "End\\", {"End", ""}},
                      SplitCase{"Empty", "", {""}}));

TEST(BoxText, RestAfterALineBreakIsCutTo4096) {
    const std::string first(5000, 'a');
    const std::string second(5000, 'b');
    const Lines lines = vx::splitBoxLines(first + "\\" + second);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], first);  // the text before the first break is whole
    EXPECT_EQ(lines[1], std::string(4096, 'b'));
}

// The answer's own backslash breaks the line too, since it is already in the text when the split
// runs: "You wrote:\A\b" gives three lines. A colon would keep the small a, so the capital comes
// from the backslash after it.
TEST(BoxText, SubstitutionComesBeforeLineBreaks) {
    EXPECT_EQ(vx::formatBoxText("You wrote:\\%S", "a\\b"), (Lines{"You wrote:", "A", "b"}));
}

}  // namespace
