#pragma once
// What the files of the course checker share: a course file's lines as the
// program's cursor meets them, the problems found so far, the steps of the
// main script that read the chosen topic file, and the rules of the texts a
// lesson shows.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/script_lines.h"
#include "tools/course_check.h"

namespace vx::course::checks {

struct CourseFile {
    std::vector<std::string> lines;  // lines[0] is line 1
    bool loaded = false;
    std::size_t count() const { return lines.size(); }
    const std::string& at(int lineNo) const { return lines[std::size_t(lineNo - 1)]; }
};

// What a topic-reading step of the main script takes from the topic file.
enum class TopicRead { Response, Theme, Complete, Pre, ThemeHelp, Loop, SelectWrite };

struct TopicStep {
    TopicRead read;
    int scriptLine;
    std::string name;  // the step as the author wrote it, e.g. "//theme"
};

// A line quoted in a message: a long one is cut, so that a file whose lines
// run together still gives a message of one readable line.
std::string inQuotes(const std::string& s);

// A shown text holds "%S" (any case) up to twice and then no other percent
// sign; anything else has no defined display.
std::optional<std::string> placeholderProblem(const std::string& text);

// The directions of "//pick" and "//pick all" are a template with one
// argument, the topic sentence: "%s" once, a literal percent sign as "%%".
std::optional<std::string> templateProblem(const std::string& text);

// The directive a line that is none was most likely meant to be: the one
// fewest letters away, when that is only a few.
std::optional<std::string_view> nearestDirective(const std::string& line,
                                                 std::optional<vx::Directive> besides = std::nullopt);

// The problems found so far.
class Findings {
public:
    void problem(const std::string& file, int line, const std::string& message) {
        problems_.push_back(Problem{file, std::max(line, 1), message});
    }
    void shownText(const std::string& file, int line, const std::string& text) {
        if (auto p = placeholderProblem(text)) problem(file, line, "this text " + *p);
    }

protected:
    std::vector<Problem> problems_;
};

// Checks the loaded topic file `name` against the steps of the main script
// `scriptName` that read it, in their order.
void checkTopicFile(const CourseFile& t, const std::string& name, const std::vector<TopicStep>& steps,
                    const std::string& scriptName, Findings& found);

}  // namespace vx::course::checks
