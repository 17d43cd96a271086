// The rules of the texts a lesson shows, and what a mistyped directive was
// meant to be.
#include "tools/course_check_detail.h"

#include <algorithm>

namespace vx::course::checks {
namespace {

// The letters to add, drop or change to make `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // Before round i, row[j] is the distance from the first i - 1 letters of `a` to the first j of
    // `b`. The start row is the cost of adding j letters to nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Takes the cheapest of dropping, adding or changing a letter. "//them" and "//theme"
            // are 1 apart; two swapped letters, as in "//pikc" for "//pick", count as 2.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string inQuotes(const std::string& s) {
    constexpr std::size_t Shown = 60;
    return "'" + (s.size() > Shown ? s.substr(0, Shown) + "..." : s) + "'";
}

std::optional<std::string> placeholderProblem(const std::string& text) {
    int placeholders = 0, percents = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') continue;
        ++percents;
        if (k + 1 < text.size() && (text[k + 1] == 'S' || text[k + 1] == 's')) ++placeholders;
    }
    if (placeholders > 2) return "holds more than two %S placeholders; only two are filled in";
    // "100%" alone passes, as it has no placeholder. "100% of %S" has one placeholder but two
    // percent signs and is refused.
    if (placeholders > 0 && percents > placeholders)
        return "mixes %S with other percent signs, which the program cannot show";
    return std::nullopt;
}

std::optional<std::string> templateProblem(const std::string& text) {
    int args = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') continue;
        // A percent sign at the very end gets '\0' as its follower and so ends in the last branch
        // as a problem.
        const char next = k + 1 < text.size() ? text[k + 1] : '\0';
        if (next == '%') {
            // Skips the second sign of the pair, so "%%s" is a literal percent sign and an "s",
            // not an argument.
            ++k;
        } else if (next == 'S') {
            return "show the student's response for \"%S\", not the topic sentence: write \"%s\" for the topic "
                   "sentence";
        } else if (next == 's') {
            ++args;
            ++k;
        } else {
            return "are a template: write a percent sign as %% and the topic sentence as %s";
        }
    }
    // A template without any %s passes.
    if (args > 1) return "are a template with one argument: %s may stand only once";
    return std::nullopt;
}

std::optional<std::string_view> nearestDirective(const std::string& line, std::optional<vx::Directive> besides) {
    std::optional<std::string_view> best;
    std::size_t bestDistance = 3;  // a slip of one or two letters
    for (const vx::DirectiveEntry& e : vx::DirectiveTable) {
        // When `besides` is empty, this comparison is false for each entry, and none is skipped.
        if (e.directive == besides) continue;
        // For an entry with a variable tail only as many letters as its text has are compared, so
        // what follows does not count as mistakes.
        const std::string_view head =
            e.prefixLength ? std::string_view(line).substr(0, e.text.size()) : std::string_view(line);
        const std::size_t d = editDistance(head, e.text);
        // Strictly less: distance 3 is already too far, and of two equally near directives the
        // earlier one in the table wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = e.text;
        }
    }
    return best;
}

}  // namespace vx::course::checks
