/*
 * Checks how single script lines are classified and taken apart: the kind of a line, the directive
 * it names, the count behind "//pre", and the section name. A line starting with two slashes is a
 * directive if the directive table matches it and otherwise a section heading, so a misspelt
 * directive turns silently into a section. The section tests also build the list string and search
 * it by position.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/script_lines.h"

namespace {

using vx::Directive;
using vx::LineKind;

// Some directives must fill the whole line, others match as a prefix. "//pick all of them" is
// therefore a section, while "//show screens of topics" is still a directive. The prefix needs no
// word boundary, which is why "//prefix" counts as Pre.
TEST(ScriptLines, KindsAndDirectivesInTableOrder) {
    struct Case {
        const char* line;
        LineKind kind;
        // Empty for lines that name no directive; matchDirective is called on these too and has to
        // return nothing for them.
        std::optional<Directive> directive;
    };
    const Case cases[] = {
        {"", LineKind::Empty, {}},
        {"Think of a topic.", LineKind::Direction, {}},
        {"/ one slash", LineKind::Direction, {}},
        {"?The help text", LineKind::Help, {}},
        {"//title", LineKind::Directive, Directive::Title},
        {"//title ", LineKind::Section, {}},  // whole-line directives take no extra byte
        {"//Title", LineKind::Section, {}},   // case counts
        {"//sections", LineKind::Directive, Directive::Sections},
        {"//show screens", LineKind::Directive, Directive::ShowScreens},
        {"//show screens of topics", LineKind::Directive, Directive::ShowScreens},
        {"//show screen", LineKind::Section, {}},
        {"//choose from", LineKind::Directive, Directive::ChooseFrom},
        {"//choose from these topics", LineKind::Directive, Directive::ChooseFrom},
        {"//response after choice", LineKind::Directive, Directive::ResponseAfterChoice},
        {"//pre box title", LineKind::Directive, Directive::PreBoxTitle},
        {"//pre box titles", LineKind::Directive, Directive::Pre},  // falls to the prefix
        {"//pre 3", LineKind::Directive, Directive::Pre},
        {"//pre", LineKind::Directive, Directive::Pre},
        {"//prefix", LineKind::Directive, Directive::Pre},
        {"//theme", LineKind::Directive, Directive::Theme},
        {"//complete", LineKind::Directive, Directive::Complete},
        {"//write topic", LineKind::Directive, Directive::WriteTopic},
        {"//pick inst", LineKind::Directive, Directive::PickInst},
        {"//loop", LineKind::Directive, Directive::Loop},
        {"//select write", LineKind::Directive, Directive::SelectWrite},
        {"//goto loop", LineKind::Directive, Directive::GotoLoop},
        {"//pick", LineKind::Directive, Directive::Pick},
        {"//pick all", LineKind::Directive, Directive::PickAll},
        {"//pick all of them", LineKind::Section, {}},
        {"//picky", LineKind::Section, {}},
        {"//show paragraph", LineKind::Directive, Directive::ShowParagraph},
        {"//edit paragraph", LineKind::Directive, Directive::EditParagraph},
        {"//clear paragraph", LineKind::Directive, Directive::ClearParagraph},
        {"//write conclusion", LineKind::Directive, Directive::WriteConclusion},
        {"//print/save", LineKind::Directive, Directive::PrintSave},
        {"//Intro", LineKind::Section, {}},
        {"//", LineKind::Section, {}},
        {"//body end", LineKind::Section, {}},  // only topic files know it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(vx::lineKind(c.line), c.kind);
        EXPECT_EQ(vx::matchDirective(c.line), c.directive);
    }
}

// Guards the order and uniqueness of the table. If the "//pre" prefix stood before "//pre box
// title", the longer text would match Pre and fail here. Looking up the text again also fails if
// one directive is listed with two different texts.
TEST(ScriptLines, EveryDirectiveMatchesItsOwnText) {
    for (const vx::DirectiveEntry& e : vx::DirectiveTable) {
        SCOPED_TRACE(std::string(e.text));
        EXPECT_EQ(vx::matchDirective(e.text), e.directive);
        EXPECT_EQ(vx::directiveText(e.directive), e.text);
    }
}

// Positions count from one: "//pre " fills characters 1 to 6, so the number starts at 7. In "//pre
// 1234" characters 7 to 9 are "123" and the 4 is ignored.
TEST(ScriptLines, PreCountIsCharactersSevenToNine) {
    struct Case {
        const char* line;
        std::optional<int> count;
    };
    // A leading blank or leading zeros inside the three characters are accepted, but a letter or a
    // sign makes the whole count invalid: "3x" does not read as 3.
    const Case cases[] = {
        {"//pre 3", 3}, {"//pre 12", 12}, {"//pre 1234", 123}, {"//pre  7", 7}, {"//pre 007", 7},
        {"//pre", {}},  {"//pre ", {}},   {"//pre x", {}},     {"//pre 3x", {}}, {"//pre -1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both forms must agree on each line: where preCount returns nothing, preCountOrThrow
        // throws VxError.
        EXPECT_EQ(vx::preCount(c.line), c.count);
        if (c.count) EXPECT_EQ(vx::preCountOrThrow(c.line), *c.count);
        else EXPECT_THROW(vx::preCountOrThrow(c.line), vx::VxError);
    }
}

TEST(ScriptLines, SectionNamesAndTheSectionList) {
    EXPECT_EQ(vx::sectionName("//Intro"), "Intro");
    EXPECT_EQ(vx::sectionName("//"), "");
    // A name of 300 characters is cut to 256, without an error.
    EXPECT_EQ(vx::sectionName("//" + std::string(300, 'n')).size(), 256u);

    // Each name is appended behind four blanks, the first one included.
    std::string list;
    for (const char* name : {"Intro", "Ideas", "Topic sentence", "Edit"}) vx::appendSection(list, name);
    EXPECT_EQ(list, "    Intro    Ideas    Topic sentence    Edit");
    // Positions count from one, which leaves 0 free for "not found". Intro follows four blanks, so
    // it is at 5 and ends at 9; four more blanks put Ideas at 14.
    EXPECT_EQ(vx::sectionPosition(list, "Intro"), 5u);
    EXPECT_EQ(vx::sectionPosition(list, "Ideas"), 14u);
    EXPECT_EQ(vx::sectionPosition(list, "Topic"), 23u);  // a plain substring search
    EXPECT_EQ(vx::sectionPosition(list, "Conclusion"), 0u);
    // An empty name has to be handled separately, since a plain std::string search finds the empty
    // string at the very start and would give 1.
    EXPECT_EQ(vx::sectionPosition(list, ""), 0u);

    // Both checks look for the word anywhere in the name, but "Intro" must match in case while
    // "edit" matches in any case.
    EXPECT_TRUE(vx::isIntroSection("An Intro"));
    EXPECT_FALSE(vx::isIntroSection("intro"));
    for (const char* name : {"Edit", "Time to EDIT", "editing"}) EXPECT_TRUE(vx::isEditSection(name)) << name;
    EXPECT_FALSE(vx::isEditSection("Ideas"));
}

// Only the first character decides, so a question mark before directive text still makes a help
// line, and a blank before the question mark prevents it.
TEST(ScriptLines, HelpLines) {
    EXPECT_TRUE(vx::isHelpLine("?"));
    EXPECT_TRUE(vx::isHelpLine("?//theme"));
    EXPECT_FALSE(vx::isHelpLine(""));
    EXPECT_FALSE(vx::isHelpLine(" ?"));
}

}  // namespace
