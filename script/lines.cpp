/*
 * Sorts the lines of a lesson script into kinds and takes out the parts that matter, such as a
 * section's name or the count in a directive. Lines starting with "//" are looked up in
 * DirectiveTable first, and count as section headings only if nothing there matches. The functions
 * keep no state; the section list is a string owned by the caller.
 */
#include "script/lines.h"

#include "platform/error.h"

#include <cctype>

namespace vx {

// The first matching entry wins, so an entry with a longer prefix must stand before one whose
// prefix begins it. A prefixLength of 0 demands that the whole line be equal.
std::optional<Directive> matchDirective(std::string_view line) {
    for (const DirectiveEntry& e : DirectiveTable) {
        const bool match = e.prefixLength == 0 ? line == e.text
                                               : line.substr(0, e.prefixLength) == e.text.substr(0, e.prefixLength);
        if (match) return e.directive;
    }
    return std::nullopt;
}

std::string_view directiveText(Directive d) {
    for (const DirectiveEntry& e : DirectiveTable)
        if (e.directive == d) return e.text;
    return {};
}

LineKind lineKind(std::string_view line) {
    if (line.empty()) return LineKind::Empty;
    if (line.substr(0, 2) == "//") return matchDirective(line) ? LineKind::Directive : LineKind::Section;
    if (line.front() == HelpMarker) return LineKind::Help;
    return LineKind::Direction;
}

std::string sectionName(std::string_view line) {
    if (line.size() <= 2) return {};
    return std::string(line.substr(2, MaxSectionName));
}

// "//pre 12" gives 12 and "//pre  5" gives 5, but "//pre 5 x" gives nullopt because a blank after
// a digit is not accepted. At most three characters are read, so the value cannot exceed 999.
std::optional<int> preCount(std::string_view line) {
    // Characters 7 to 9, counted from 1.
    std::string_view digits = line.size() > 6 ? line.substr(6, 3) : std::string_view{};
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int preCountOrThrow(std::string_view line) {
    if (auto n = preCount(line)) return *n;
    const std::string_view chars = line.size() > 6 ? line.substr(6, 3) : std::string_view{};
    // The conversion's own message, as for any number that is not one.
    throw VxError("'" + std::string(chars) + "' is not a valid integer value");
}

bool isHelpLine(std::string_view line) { return !line.empty() && line.front() == HelpMarker; }

void appendSection(std::string& sectionList, std::string_view name) {
    sectionList += "    ";
    sectionList += name;
}

// Finds the name anywhere in the list, also inside a longer name. In "    Intro    Body", "Intro"
// is at 5; 0 means not found.
std::size_t sectionPosition(std::string_view sectionList, std::string_view name) {
    if (name.empty()) return 0;  // an empty name is found nowhere
    const std::size_t at = sectionList.find(name);
    return at == std::string_view::npos ? 0 : at + 1;  // positions count from 1
}

bool isIntroSection(std::string_view name) { return name.find("Intro") != std::string_view::npos; }

// Ignores case, unlike isIntroSection.
bool isEditSection(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("edit") != std::string::npos;
}

}  // namespace vx
