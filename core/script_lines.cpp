/*
 * Tells a line of the main script apart and holds what the steps need around them. lineKind sorts
 * a line, leaning on matchDirective for those beginning with "//". A matched directive then
 * indexes the Rules table through directiveRules, which gives its operand lines and the earlier
 * steps it depends on. The table is checked while compiling, so its order and its stop messages
 * cannot drift unnoticed. The remaining helpers pull names and counts out of lines and search the
 * section list. Nothing here keeps state between calls.
 */
#include "core/script_lines.h"

#include "core/error.h"

#include <cctype>

namespace vx {

// With prefixLength 0 the whole line must be equal, so "//title " with a trailing blank is no
// directive. With a prefix the rest of the line is free: "//pre 12" matches on its first five
// bytes. A line shorter than the prefix yields a shorter substring and cannot match.
std::optional<Directive> matchDirective(std::string_view line) {
    for (const DirectiveEntry& e : DirectiveTable) {
        const bool match = e.prefixLength == 0 ? line == e.text
                                               : line.substr(0, e.prefixLength) == e.text.substr(0, e.prefixLength);
        if (match) return e.directive;
    }
    return std::nullopt;
}

// For a directive with a prefix this gives the fixed words only, without the count or other text a
// script line carries after them.
std::string_view directiveText(Directive d) {
    for (const DirectiveEntry& e : DirectiveTable)
        if (e.directive == d) return e.text;
    return {};
}

namespace {
using R = Requirement;
constexpr Enforced Arrival = Enforced::OnArrival;
constexpr Enforced AfterOperands = Enforced::AfterOperands;
// Needs written without an Enforced value are left to the course checker and carry no stop text.
// "//select write" fills all four slots of needs, so a fifth need means enlarging that array. The
// array takes its size from DirectiveTable, so a new directive needs an entry in both tables.
constexpr std::array<DirectiveRules, DirectiveTable.size()> Rules{{
    {Directive::Title, Operands::Caption, {}},
    {Directive::Sections, Operands::SectionNames, {}},
    {Directive::ShowScreens, Operands::None, {}},
    {Directive::ChooseFrom, Operands::DirectionsAndHelp, {R{Need::Sections, {}}}},
    {Directive::ResponseAfterChoice, Operands::None,
     {R{Need::Sections, {}},
      R{Need::Choice, {}, Arrival, "The script asks for a response before a topic was chosen."}}},
    {Directive::PreBoxTitle, Operands::Caption, {}},
    {Directive::Pre, Operands::DirectionsAndHelp,
     {R{Need::Sections, {}}, R{Need::Choice, {}, Arrival, "The script's \"//pre\" step comes before a topic was chosen."},
      R{Need::PreBoxTitle, "the ideas box takes its caption from it"}}},
    {Directive::Theme, Operands::None,
     {R{Need::Sections, {}},
      R{Need::Choice, {}, Arrival, "The script shows a topic text before a topic was chosen."}}},
    {Directive::Complete, Operands::None,
     {R{Need::Sections, {}},
      R{Need::Choice, {}, Arrival, "The script asks to complete a sentence before a topic was chosen."}}},
    {Directive::WriteTopic, Operands::DirectionsAndHelp,
     {R{Need::Sections, {}},
      R{Need::Pre, "the topic sentence goes to the top of the ideas box", Arrival,
        "The script's \"//write topic\" step comes before the ideas are typed (\"//pre\")."}}},
    {Directive::PickInst, Operands::DirectionsAndHelp,
     {R{Need::Pre, "it sets up the ideas box", AfterOperands,
        "The script's \"//pick inst\" step comes before the ideas are typed (\"//pre\")."}}},
    {Directive::Loop, Operands::None,
     {R{Need::Choice, {}, Arrival, "The script's \"//loop\" step comes before a topic was chosen."}}},
    {Directive::SelectWrite, Operands::None,
     {R{Need::Sections, {}},
      R{Need::Pre, "the student picks from the ideas box", Arrival,
        "The script's \"//select write\" step comes before the topic sentence is written (\"//write topic\")."},
      R{Need::WriteTopic, "the sentences go to the writing notepad it creates", Arrival,
        "The script's \"//select write\" step comes before the topic sentence is written (\"//write topic\")."},
      R{Need::Loop, "the writing loop starts there", Arrival,
        "The script's \"//select write\" step comes before its \"//loop\"."}}},
    {Directive::GotoLoop, Operands::None,
     {R{Need::Loop, "it jumps back there", Arrival, "The script's \"//goto loop\" step comes before its \"//loop\"."}}},
    {Directive::Pick, Operands::TemplateAndHelp,
     {R{Need::Sections, {}},
      R{Need::WriteTopic, "the paragraph starts with the topic sentence", Arrival,
        "The script's \"//pick\" step comes before the sentences are written (\"//write topic\")."}}},
    {Directive::PickAll, Operands::TemplateAndHelp,
     {R{Need::Sections, {}},
      R{Need::WriteTopic, "the paragraph starts with the topic sentence", Arrival,
        "The script's \"//pick all\" step comes before the sentences are written (\"//write topic\")."}}},
    {Directive::ShowParagraph, Operands::DirectionsAndHelp,
     {R{Need::Sections, {}, Arrival, "The script's \"//show paragraph\" step comes before its \"//sections\"."},
      R{Need::Pick, {}}}},
    {Directive::EditParagraph, Operands::DirectionsAndHelp,
     {R{Need::Sections, {}},
      R{Need::Pick, {}, Arrival,
        "The script's \"//edit paragraph\" step comes before the paragraph is put together (\"//pick\")."}}},
    {Directive::ClearParagraph, Operands::None, {}},
    {Directive::WriteConclusion, Operands::DirectionsAndHelp,
     {R{Need::Sections, {}},
      R{Need::Pick, {}, Arrival,
        "The script's \"//write conclusion\" step comes before the paragraph is put together (\"//pick\")."}}},
    {Directive::PrintSave, Operands::DirectionsAndHelp, {R{Need::Sections, {}}}},
}};

// directiveRules indexes by enum value without looking at the stored directive, so a misplaced
// entry would hand out another step's rules. An entry left out at the end is zero-initialised to
// Title, which is 0, and fails here at its index.
constexpr bool rulesFollowTheEnum() {
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if (static_cast<std::size_t>(Rules[i].directive) != i) return false;
    return true;
}
static_assert(rulesFollowTheEnum(), "one rules entry per directive, in the order of the enum");

constexpr bool stopsGiveTheirReason() {
    // The comparison of the two truth values fails in both directions: a stopping need without a
    // message, and a checker-only need with a message that would not be shown.
    for (const DirectiveRules& r : Rules)
        for (const std::optional<Requirement>& need : r.needs)
            if (need && (need->enforced == Enforced::ByCheckerOnly) != need->stop.empty()) return false;
    return true;
}
static_assert(stopsGiveTheirReason(), "a need the lesson stops on says why, and only such a need");
}  // namespace

// There is no range check; d must be one of the enum's values.
const DirectiveRules& directiveRules(Directive d) { return Rules[static_cast<std::size_t>(d)]; }

std::string_view needText(Need n) {
    // Without a default case a compiler can warn about a new Need that has no text here. The empty
    // return is for values outside the enum.
    switch (n) {
    case Need::Sections: return "//sections";
    case Need::Choice: return "//choose from";
    case Need::PreBoxTitle: return "//pre box title";
    case Need::Pre: return "//pre";
    case Need::WriteTopic: return "//write topic";
    case Need::Loop: return "//loop";
    case Need::Pick: return "//pick or //pick all";
    }
    return {};
}

LineKind lineKind(std::string_view line) {
    // This test comes first because front() below must not be called on an empty view.
    if (line.empty()) return LineKind::Empty;
    // Whatever matchDirective does not know becomes a section, so a misspelt "//titel" or a
    // capitalised "//Title" starts a new section instead of raising an error.
    if (line.substr(0, 2) == "//") return matchDirective(line) ? LineKind::Directive : LineKind::Section;
    if (line.front() == HelpMarker) return LineKind::Help;
    return LineKind::Direction;
}

std::string sectionName(std::string_view line) {
    // A bare "//" has no name. The test also keeps substr from throwing on a line shorter than two
    // bytes. That the line begins with "//" is left to the caller, usually by way of lineKind.
    if (line.size() <= 2) return {};
    return std::string(line.substr(2, MaxSectionName));
}

// "//pre 12" gives 12 and "//pre 1234" gives 123, since only three characters are read. That limit
// keeps the value at 999 or below, so the sum cannot overflow. A blank after the digits, as in
// "//pre 5 ", makes the count invalid.
std::optional<int> preCount(std::string_view line) {
    // Characters 7 to 9, counted from 1.
    std::string_view digits = line.size() > 6 ? line.substr(6, 3) : std::string_view{};
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        // The cast matters because isdigit is undefined for negative char values, which bytes
        // above 127 can be.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int preCountOrThrow(std::string_view line) {
    if (auto n = preCount(line)) return *n;
    // Takes the characters again with their leading blanks, so the message quotes what the script
    // holds: "//pre abc" reports 'abc', and a plain "//pre" reports ''.
    const std::string_view chars = line.size() > 6 ? line.substr(6, 3) : std::string_view{};
    // The conversion's own message, as for any number that is not one.
    throw VxError("'" + std::string(chars) + "' is not a valid integer value");
}

bool isHelpLine(std::string_view line) { return !line.empty() && line.front() == HelpMarker; }

void appendSection(std::string& sectionList, std::string_view name) {
    sectionList += "    ";
    sectionList += name;
}

// In "    Intro    Body" the name "Body" starts at index 13, so the result is 14. The match may
// lie inside a longer name: "Body" is also found where the list holds only "Body end".
std::size_t sectionPosition(std::string_view sectionList, std::string_view name) {
    // Without this test find would report an empty name at index 0, and the result would be 1.
    if (name.empty()) return 0;  // an empty name is found nowhere
    const std::size_t at = sectionList.find(name);
    return at == std::string_view::npos ? 0 : at + 1;  // positions count from 1
}

// The word may stand anywhere in the name: "Introduction" counts, "intro" does not.
bool isIntroSection(std::string_view name) { return name.find("Intro") != std::string_view::npos; }

bool isEditSection(std::string_view name) {
    std::string lower(name);
    // Lowers a copy, so the caller's name keeps its case. The cast to unsigned char is needed for
    // tolower as it is for isdigit.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("edit") != std::string::npos;
}

}  // namespace vx
