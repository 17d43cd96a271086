#pragma once
// What a line of a course script or topic file is. The main script is a run
// of "//" directives, section lines ("//" + a name that is no directive),
// direction lines and their "?" help lines; a topic file holds the texts that
// the directives read in order.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

enum class Directive {
    Title,
    Sections,
    ShowScreens,
    ChooseFrom,
    ResponseAfterChoice,
    PreBoxTitle,
    Pre,
    Theme,
    Complete,
    WriteTopic,
    PickInst,
    Loop,
    SelectWrite,
    GotoLoop,
    Pick,
    PickAll,
    ShowParagraph,
    EditParagraph,
    ClearParagraph,
    WriteConclusion,
    PrintSave,
};

struct DirectiveEntry {
    std::string_view text;
    Directive directive;
    // 0: the directive is the whole line; otherwise a line whose first
    // prefixLength bytes equal text's is this directive.
    std::size_t prefixLength;
};

// Tested top to bottom, exactly and case-sensitively; the first match wins.
// "//pre" sits after "//pre box title" so that the caption line is not read
// as a count.
inline constexpr std::array<DirectiveEntry, 21> DirectiveTable{{
    {"//title", Directive::Title, 0},
    {"//sections", Directive::Sections, 0},
    {"//show screens", Directive::ShowScreens, 14},
    {"//choose from", Directive::ChooseFrom, 13},
    {"//response after choice", Directive::ResponseAfterChoice, 0},
    {"//pre box title", Directive::PreBoxTitle, 0},
    {"//pre", Directive::Pre, 5},
    {"//theme", Directive::Theme, 0},
    {"//complete", Directive::Complete, 0},
    {"//write topic", Directive::WriteTopic, 0},
    {"//pick inst", Directive::PickInst, 0},
    {"//loop", Directive::Loop, 0},
    {"//select write", Directive::SelectWrite, 0},
    {"//goto loop", Directive::GotoLoop, 0},
    {"//pick", Directive::Pick, 0},
    {"//pick all", Directive::PickAll, 0},
    {"//show paragraph", Directive::ShowParagraph, 0},
    {"//edit paragraph", Directive::EditParagraph, 0},
    {"//clear paragraph", Directive::ClearParagraph, 0},
    {"//write conclusion", Directive::WriteConclusion, 0},
    {"//print/save", Directive::PrintSave, 0},
}};

std::optional<Directive> matchDirective(std::string_view line);
std::string_view directiveText(Directive d);

// --- what each directive takes ---
// The main-script lines that follow a directive and belong to it.
enum class Operands {
    None,
    Caption,            // one line: a box caption
    SectionNames,       // the names, one a line, up to the next empty line
    DirectionsAndHelp,  // a direction line, then its "?" help line
    TemplateAndHelp,    // a direction line with the paragraph's first item put in, then its help line
};
// Operand lines a directive reads in the main script; -1 for a run that
// ends at an empty line.
constexpr int operandLines(Operands o) {
    switch (o) {
    case Operands::None: return 0;
    case Operands::Caption: return 1;
    case Operands::SectionNames: return -1;
    case Operands::DirectionsAndHelp:
    case Operands::TemplateAndHelp: return 2;
    }
    return 0;
}

// What must have run before a directive: the thing it works on exists only
// once that earlier step made it.
enum class Need {
    Sections,     // the instruction box
    Choice,       // the chosen topic file
    PreBoxTitle,  // the ideas box's caption
    Pre,          // the ideas box
    WriteTopic,   // the topic sentence and the writing notepad
    Loop,         // the writing loop's start
    Pick,         // the paragraph notepad
};
// The directive that meets a need, as a course author writes it.
std::string_view needText(Need n);

// Every need is a course author's error, which the course checker reports.
// The lesson itself stops only on the needs it cannot run without, at the
// point given here.
enum class Enforced {
    ByCheckerOnly,  // the lesson runs on regardless
    OnArrival,      // the lesson stops on meeting the directive
    AfterOperands,  // the lesson stops once it has read the directive's operand lines
};

struct Requirement {
    Need need;
    // Why, in the words the course checker gives an author; empty for the
    // need's usual reason.
    std::string_view why;
    Enforced enforced = Enforced::ByCheckerOnly;
    // The reason the lesson gives when it stops here. Needs of one directive
    // with the same reason are one test to the student.
    std::string_view stop = {};
};

// A direction line shows its text in the instruction box.
inline constexpr Requirement DirectionLineNeed{Need::Sections, {}, Enforced::OnArrival,
                                               "The script shows directions before its \"//sections\" line."};

struct DirectiveRules {
    Directive directive;
    Operands operands;
    std::array<std::optional<Requirement>, 4> needs;  // in the order they are checked
};

// One entry per directive, in the order of the enum.
const DirectiveRules& directiveRules(Directive d);

enum class LineKind {
    Empty,      // skipped; also ends the names of "//sections"
    Directive,  // a step
    Section,    // "//" + a name: a new section
    Direction,  // a text shown in the instruction box, followed by its help line
    Help,       // "?" + the help text of the step before it
};

// The kind of a main-script line as the interpreter meets it on its own.
// Help lines are always read as operands of a step; met on its own, a "?"
// line is reported as Help and left to the caller.
LineKind lineKind(std::string_view line);

// A section line's name: the line from its third byte on, at most 256 bytes.
std::string sectionName(std::string_view line);
constexpr std::size_t MaxSectionName = 256;

// The count of a "//pre" line: its characters 7 to 9 as a decimal number
// (leading blanks allowed). Empty when they are not a number.
std::optional<int> preCount(std::string_view line);
// The same, throwing VxError for a count that is not a number: a script
// error that abandons the step.
int preCountOrThrow(std::string_view line);

// --- help lines ---
inline constexpr char HelpMarker = '?';
bool isHelpLine(std::string_view line);
// A help text of exactly "//theme" means: the help is the next topic line, whole.
inline constexpr std::string_view ThemeHelp = "//theme";

// Warnings of the interpreter about a help line without its "?".
inline constexpr std::string_view SourceScriptError = "Source script in error";
inline constexpr std::string_view ThemeScriptError = "Theme script in error";
inline constexpr std::string_view InternalErrorCaption = "Internal error";

// --- topic files ---
// Line 1 is the topic text, line 2 its "?" help line; the operand lines of
// the steps follow from line 3 on, back to back in script order.
inline constexpr int TopicTextLine = 1;
inline constexpr int TopicHelpLine = 2;
inline constexpr int TopicFirstOperandLine = 3;

// The writing loop's region begins at the line after "//loop" (line 0, never
// shown) and ends at "//body end". The item at pre box position k (from 1)
// has its directions at region line 2k - 1 and its help line at 2k.
inline constexpr std::string_view BodyEnd = "//body end";
constexpr int loopDirectionsLine(int k) { return 2 * k - 1; }
constexpr int loopHelpLine(int k) { return 2 * k; }

// --- the section list ---
// Four spaces before each name; a section line is found in it by a plain
// substring search.
void appendSection(std::string& sectionList, std::string_view name);
// The 1-based position of name in the list, 0 when it does not occur.
std::size_t sectionPosition(std::string_view sectionList, std::string_view name);
// "Intro" (exact case) always earns the first reward and plays no sound.
bool isIntroSection(std::string_view name);
// "edit" in any case marks the review point.
bool isEditSection(std::string_view name);

}  // namespace vx
