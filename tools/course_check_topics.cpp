// A topic file read the way the steps of the main script read it: each step
// takes its lines from where the one before it left the cursor.
#include "tools/course_check_detail.h"

#include "core/course_file.h"

namespace vx::course::checks {

// Walks one topic file alongside the script's steps and adds what it finds to `found`; nothing is
// returned. The two header lines are checked first, and a fault there does not stop the walk. Then
// each step in `steps`, taken in script order, checks the lines it would read and moves the shared
// cursor `cur` on to where the next step starts. The walk ends early when the file runs out of
// lines or when a line shows that steps and lines no longer match. `bodyEnd` carries the end of a
// loop region from the loop step to the later select-write step.
void checkTopicFile(const CourseFile& t, const std::string& name, const std::vector<TopicStep>& steps,
                    const std::string& scriptName, Findings& found) {
    const int n = int(t.count());
    // Lines are numbered from 1, and the count is tested first so that `at` is not asked for a
    // line beyond the end.
    if (n < 1 || t.at(1).empty())
        found.problem(name, 1, "line 1 must hold the topic text that the topic picker shows");
    if (n < 2 || !vx::isHelpLine(t.at(2)))
        found.problem(name, 2, "line 2 must be the topic's help line, beginning with \"?\"");

    // Once a line is missing or extra, every later step reads the wrong
    // lines: the first such problem is the one to fix, the rest is noise.
    bool lost = false;
    const auto misaligned = [&](int k, const std::string& message) {
        // The step under way still finishes its checks: with a directions line missing, `dirs`
        // meets the help line and reports it, and the mismatch `help` then meets is dropped here.
        if (lost) return;
        lost = true;
        found.problem(name, k, message + " (the lines after it are checked once this is fixed)");
    };
    const auto where = [&](const TopicStep& s) { return s.name + " (" + scriptName + ":" + std::to_string(s.scriptLine) + ")"; };
    // False, with the problem reported, when the file has no line k.
    const auto need = [&](int k, const TopicStep& s, const std::string& what) {
        if (k <= n) return true;
        // Line k does not exist, so the problem is placed on the last line the file has.
        found.problem(name, n, "the topic file runs out of lines: " + where(s) + " reads line " + std::to_string(k) +
                             " (" + what + "), but the file has only " + std::to_string(n));
        return false;
    };
    const auto dirs = [&](int k, const TopicStep& s) {
        const std::string& d = t.at(k);
        // An empty line still fills its place, so the lines after it stay in step and the walk
        // goes on; a help line or "//body end" here means the count has slipped.
        if (d.empty())
            found.problem(name, k, "the directions for " + where(s) + " are empty");
        else if (vx::isHelpLine(d))
            misaligned(k, "expected the directions for " + where(s) + ", found a help line: is a line missing before it?");
        else if (d == vx::BodyEnd)
            misaligned(k, "expected the directions for " + where(s) + ", found \"//body end\"");
        else
            found.shownText(name, k, d);
    };
    const auto help = [&](int k, const TopicStep& s) {
        if (!vx::isHelpLine(t.at(k)))
            misaligned(k, "expected the help line for " + where(s) + " here, beginning with \"?\"");
        else
            found.shownText(name, k, t.at(k));
    };

    // Right after the choice the cursor rests on line 3, not yet read;
    // every step but the response moves on before it reads.
    int cur = vx::TopicFirstOperandLine;
    std::optional<int> bodyEnd;
    for (const TopicStep& s : steps) {
        if (lost) return;
        switch (s.read) {
        // Leaves the cursor on the help line just read: starting at 3, it reads 3 and 4 and ends
        // at 4, so a theme step next reads 5 and 6.
        case TopicRead::Response:
            if (!need(cur, s, "its directions") || !need(cur + 1, s, "its help line")) return;
            dirs(cur, s);
            help(cur + 1, s);
            cur += 1;
            break;
        case TopicRead::Theme:
            if (!need(cur + 1, s, "its directions") || !need(cur + 2, s, "its help line")) return;
            dirs(cur + 1, s);
            help(cur + 2, s);
            cur += 2;
            break;
        case TopicRead::Complete:
            // The sentence line, cur + 2, only has to exist; its content is not checked.
            if (!need(cur + 1, s, "its directions") || !need(cur + 2, s, "the start of the sentence") ||
                !need(cur + 3, s, "its help line"))
                return;
            dirs(cur + 1, s);
            help(cur + 3, s);
            cur += 3;
            break;
        case TopicRead::Pre:
            for (;;) {
                if (cur + 1 > n) {
                    found.problem(name, n, "the topic file ends inside the ideas block of " + where(s) +
                                         ": the block must end with an empty line");
                    return;
                }
                // Tested before `dirs`, which would report the closing line as empty directions.
                // The cursor stops on that line, so the next step reads the one after it.
                if (t.at(cur + 1).empty()) {
                    cur += 1;
                    break;
                }
                dirs(cur + 1, s);
                if (!need(cur + 2, s, "the help line of an idea")) return;
                help(cur + 2, s);
                cur += 2;
            }
            break;
        case TopicRead::ThemeHelp:
            if (!need(cur + 1, s, "its help text")) return;
            // Neither an empty line nor a "?" counts as slipping here, so the steps that follow
            // are still checked.
            if (t.at(cur + 1).empty())
                found.problem(name, cur + 1, "the help text for " + where(s) + " is empty");
            else if (vx::isHelpLine(t.at(cur + 1)))
                found.problem(name, cur + 1,
                        "this line is the help for " + where(s) +
                            ", which is taken whole, so its \"?\" would show: is a line missing or extra before it?");
            else
                found.shownText(name, cur + 1, t.at(cur + 1));
            cur += 1;
            break;
        case TopicRead::Loop: {
            if (!need(cur + 1, s, "the first line of the loop region")) return;
            cur += 1;  // line 0 of the region, never shown
            int end = 0;
            for (int k = cur + 1; k <= n && end == 0; ++k)
                if (t.at(k) == vx::BodyEnd) end = k;
            if (end == 0) {
                found.problem(name, cur, "the loop region of " + where(s) + " that starts here has no \"//body end\" line");
                return;
            }
            bodyEnd = end;
            const int body = end - cur - 1;
            if (body < 2) {
                found.problem(name, end, "the loop region has no complete directions/help pair before \"//body end\"");
                break;
            }
            for (int k = 1; k + 1 <= body; k += 2) {
                dirs(cur + k, s);
                help(cur + k + 1, s);
            }
            if (body % 2 == 1)
                found.problem(name, end - 1,
                        "these directions have no help line before \"//body end\": each idea needs a directions "
                        "line and a help line");
            break;
        }
        case TopicRead::SelectWrite:
            if (!bodyEnd) return;  // reported with //loop, or the script's ordering
            // Rests on the "//body end" line, so the next step reads from the line after it.
            cur = *bodyEnd;
            break;
        }
    }
}

}  // namespace vx::course::checks
