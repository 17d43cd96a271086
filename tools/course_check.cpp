/*
 * Finds author mistakes in a course directory by following the path a lesson would take through
 * its files. runCheck() prints what checkCourse() returns, and checkCourse() runs one Checker. Its
 * stages depend on each other: the Title file yields the main script's name, the walk through the
 * script gathers flags and a list of the steps that read a topic file, and the topic files are
 * then tested against that list. A Title file that names no existing script therefore ends the
 * check early. Problems collect in one shared list and are sorted by file and line at the end.
 */
#include "tools/course_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>
#include <ostream>

#include "core/course_file.h"
#include "core/script_lines.h"
#include "system/system_storage.h"
#include "tools/course_check_detail.h"

namespace vx::course {
namespace {

using checks::CourseFile;
using checks::inQuotes;
using checks::nearestDirective;
using checks::templateProblem;
using checks::TopicRead;
using checks::TopicStep;

const std::string kTitle = "Title";

// Paths stay byte strings in this code and become QString only for calls into Qt; checkTopics()
// goes the other way with encodeName().
QString qpath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Reads the Title file and walks the main script step by step, as the
// program would, noting what each step leaves for the steps after it.
class Checker : private checks::Findings {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {
        // File names are appended to dir_ directly, so it must end in a slash. An empty dir_ stays
        // empty: adding a slash would turn the current directory into the root.
        if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
    }

    std::vector<Problem> run() {
        // Without a usable Title file there is no script name, and without the script's steps
        // there is nothing to test topic files against.
        if (checkTitle()) {
            checkScript();
            checkTopics();
        }
        // Problems are found out of line order, for example an unclosed //loop only at the
        // script's end. The stable sort keeps those of one line in the order they were found.
        std::stable_sort(problems_.begin(), problems_.end(), [this](const Problem& a, const Problem& b) {
            const int fa = fileRank(a.file), fb = fileRank(b.file);
            return fa != fb ? fa < fb : a.line < b.line;
        });
        return problems_;
    }

private:
    // Topic files rank from 0 by their place in topicNames_, behind the Title file and the script.
    // A name that is not in the list gets the list's size and so sorts last.
    int fileRank(const std::string& file) const {
        if (file == kTitle) return -2;
        if (file == scriptName_) return -1;
        return int(std::find(topicNames_.begin(), topicNames_.end(), file) - topicNames_.begin());
    }

    // The file's lines as the program's cursor meets them: the first line as
    // loaded, every further one as NextLine returns it (quotes removed).
    CourseFile load(const std::string& name) {
        CourseFile f;
        const std::string path = dir_ + name;
        QFile raw(qpath(path));
        if (!raw.open(QIODevice::ReadOnly)) {
            problem(name, 1, "cannot be read: " + raw.errorString().toStdString());
            return f;
        }
        const QByteArray bytes = raw.readAll();
        raw.close();
        const bool coded = bytes.startsWith("!!TALORIN");
        // The size of a coded file on disk is not the length of its text, so the length test is
        // for plain files only.
        if (!coded) checkRawBytes(name, bytes);

        TFileU buffer(vx::systemStorage(), path, [&](const std::string&, int code) {
            problem(name, 1, "cannot be loaded by the program (error code " + std::to_string(code) + ")");
        });
        // The callback has already noted the problem; `loaded` stays false, which tells the caller
        // to leave this file alone.
        if (buffer.ErrorReported()) return f;
        // Set before the size test, so an empty file counts as loaded with no lines. Callers can
        // thus tell "empty" from "could not be read".
        f.loaded = true;
        if (buffer.Size() == 0) return f;
        f.lines.push_back(buffer.CurrentLine());
        for (;;) {
            std::string line = buffer.NextLine();
            // The cursor is tested after the move: once it has run past the end, the string just
            // fetched is no line of the file and is dropped.
            if (buffer.CursorEmpty()) break;
            f.lines.push_back(std::move(line));
        }
        return f;
    }

    // Exactly MaxTextSize bytes pass. A longer file is only reported here; load() goes on, so the
    // lines the program does read are still checked.
    void checkRawBytes(const std::string& name, const QByteArray& bytes) {
        if (bytes.size() > vx::MaxTextSize)
            problem(name, 1, "is " + std::to_string(bytes.size()) + " bytes long; the program reads at most " +
                                 std::to_string(vx::MaxTextSize) + " bytes of a course file");
    }

    // ---- Title ----

    bool checkTitle() {
        if (!QFileInfo::exists(qpath(dir_ + kTitle))) {
            problem(kTitle, 1, "the Title file is missing: it holds the course's two title lines and names the main script");
            return false;
        }
        const CourseFile title = load(kTitle);
        if (!title.loaded) return false;
        // at() does no range check, so this test must come before at(1) and at(4). For an empty
        // file the line passed on is 0, which problem() raises to 1.
        if (title.count() < 4) {
            problem(kTitle, int(title.count()),
                    "has " + std::to_string(title.count()) +
                        " lines; it needs 4: two title lines, an unused line and the main script's name");
            return false;
        }
        if (title.at(1).empty()) problem(kTitle, 1, "the first title line is empty");
        const std::string base = title.at(4);
        if (base.empty()) {
            problem(kTitle, 4, "line 4 must name the main script (without \".scr\")");
            return false;
        }
        scriptName_ = base + ".scr";
        if (!QFileInfo(qpath(dir_ + scriptName_)).isFile()) {
            problem(kTitle, 4, "the main script " + inQuotes(scriptName_) + " does not exist");
            return false;
        }
        return true;
    }

    // ---- main script ----

    bool atEnd() const { return i_ >= script_.count(); }
    int lineNo() const { return int(i_) + 1; }
    const std::string& cur() const { return script_.lines[i_]; }

    // Reads the directions operand of a step; false when the script ended.
    bool directions(const std::string& step, int stepLine, bool isTemplate = false) {
        // stepLine is the line of the step itself. It serves only when the script has ended,
        // because then there is no current line to report.
        if (atEnd()) {
            problem(scriptName_, stepLine, step + " needs its directions and a help line after it");
            return false;
        }
        const std::string& d = cur();
        if (d.empty()) {
            problem(scriptName_, lineNo(), "the directions of " + step + " are empty: the student could not press OK");
        } else if (vx::isHelpLine(d)) {
            problem(scriptName_, lineNo(), "the directions of " + step + " are missing: this is already a help line");
        } else if (d.compare(0, 2, "//") == 0) {
            problem(scriptName_, lineNo(), "the directions of " + step + " are missing: this is a script line");
        } else if (isTemplate) {
            // Only the directions of the template kind follow the %s rules; all others are checked
            // as shown text with %S placeholders.
            if (auto p = templateProblem(d)) problem(scriptName_, lineNo(), "the directions of " + step + " " + *p);
        } else {
            shownText(scriptName_, lineNo(), d);
        }
        // The line is consumed whatever it holds, so the help line is looked for in the line after
        // it even when the directions were faulty.
        ++i_;
        return true;
    }

    void helpLine(const std::string& step, int stepLine) {
        if (atEnd()) {
            problem(scriptName_, stepLine, step + " has no help line after its directions");
            return;
        }
        const std::string& h = cur();
        if (!vx::isHelpLine(h)) {
            problem(scriptName_, lineNo(),
                    "the help line of " + step + " must begin with \"?\" (the program would show \"" +
                        std::string(vx::SourceScriptError) + "\")");
        } else if (h.substr(1) == vx::ThemeHelp) {
            // "?//theme" takes its help text from the topic file. It therefore needs a chosen
            // topic like a step of its own, and is recorded for checkTopics() under the line of
            // the help text, not of the step.
            needChoice(step + "'s help line \"?//theme\"", lineNo());
            steps_.push_back({TopicRead::ThemeHelp, lineNo(), step});
        } else {
            shownText(scriptName_, lineNo(), h);
        }
        ++i_;
    }

    void directionsAndHelp(const std::string& step, int stepLine, bool isTemplate = false) {
        // When the script ended before the directions, that one message already covers the help
        // line, so helpLine() is not called.
        if (directions(step, stepLine, isTemplate)) helpLine(step, stepLine);
    }

    void caption(const std::string& step, int stepLine) {
        if (atEnd()) {
            problem(scriptName_, stepLine, step + " needs a caption line after it");
            return;
        }
        // A caption may hold anything, even nothing or a text that looks like a directive; it is
        // passed over so that the main loop does not take it for a step.
        ++i_;
    }

    void after(bool seen, const std::string& step, int line, const std::string& earlier, const std::string& why) {
        if (!seen) problem(scriptName_, line, step + " must come after " + earlier + ": " + why);
    }
    // The empty reason makes require() fall back on usualReason().
    void needChoice(const std::string& step, int line) { require({vx::Need::Choice, {}}, step, line); }

    void checkScript() {
        script_ = load(scriptName_);
        if (!script_.loaded) return;
        if (script_.count() == 0) {
            problem(scriptName_, 1, "the main script is empty");
            return;
        }
        i_ = 0;
        while (!atEnd()) {
            const std::string line = cur();
            const int at = lineNo();
            // Moves on before the line is handled: the functions below expect i_ on the first
            // operand, and each consumes its own. The loop therefore meets only lines that begin
            // something new.
            ++i_;
            if (line.empty()) continue;
            // Directives are matched first because they begin with "//" too; only a "//" line that
            // is none of them is treated as a section line.
            if (const auto d = vx::matchDirective(line)) {
                step(*d, line, at);
                // Returning here also skips the //loop test at the end: the lines after a stop are
                // never read, so a //goto loop among them cannot be called missing.
                if (stopped_) return;
            } else if (line.compare(0, 2, "//") == 0) {
                if (!sectionLine(line, at)) return;
            } else if (vx::isHelpLine(line)) {
                problem(scriptName_, at, "this help line belongs to no step: a help line follows a direction line or the directions of a step");
            } else {
                // A direction line is its own directions, so only a help line has to follow it.
                require(vx::DirectionLineNeed, "a direction line", at);
                shownText(scriptName_, at, line);
                helpLine("the direction line", at);
            }
        }
        if (loopOpenLine_ > 0) problem(scriptName_, loopOpenLine_, "//loop has no //goto loop after it");
    }

    // False when the program would leave the script here: a section line
    // that the section list does not hold opens the publishing menu as if the
    // lesson had ended, so the lines after it are never read.
    bool sectionLine(const std::string& line, int at) {
        if (line == vx::BodyEnd) {
            problem(scriptName_, at, "\"//body end\" belongs in topic files only");
            return true;
        }
        const std::string name = vx::sectionName(line);
        // Position 0 means that the name is not in the list. sectionsSeen_ is tested as well, so
        // that the message can tell a section that comes too early from an unknown one.
        if (!sectionsSeen_ || vx::sectionPosition(sectionList_, name) == 0) {
            std::string message = !sectionsSeen_
                                      ? "section line " + inQuotes(line) + " comes before //sections"
                                      : "section " + inQuotes(name) + " is not one of the names of //sections";
            if (const auto meant = nearestDirective(line))
                message += " (or " + inQuotes(line) + " is a misspelt " + std::string(*meant) + ")";
            problem(scriptName_, at,
                    message + "; the program would open the publishing menu here and never read the lines after it");
            return false;
        }
        // Only a problem, not an end: the section is in the list, so the walk goes on.
        if (vx::isEditSection(name) && !pickSeen_)
            problem(scriptName_, at,
                    "a section whose name contains \"edit\" must come after //pick or //pick all: it marks the "
                    "review point of the paragraph");
        return true;
    }


    void step(vx::Directive d, const std::string& line, int at) {
        using vx::Directive;
        // These three directives are quoted as the author wrote them, since the rest of their line
        // can vary; the others are named by the text of the directive table.
        const std::string name(d == Directive::Pre || d == Directive::ShowScreens || d == Directive::ChooseFrom
                                   ? line
                                   : std::string(vx::directiveText(d)));
        if (d == Directive::Pre && !vx::preCount(line)) {
            // The lesson stops at this line with the conversion's error.
            std::string message =
                "the count of " + inQuotes(line) + " is not a number: write it after one blank, like \"//pre 3\"";
            // d is left out of the search: the line was already taken as that directive, and the
            // hint is to name a different one.
            if (const auto meant = nearestDirective(line, d))
                message += " (or " + inQuotes(line) + " is a misspelt " + std::string(*meant) + ")";
            problem(scriptName_, at, message + "; the lesson would stop here");
            stopped_ = true;
            return;
        }
        const vx::DirectiveRules& rules = vx::directiveRules(d);
        // The needs are tested before the switch below sets any flag, so a step cannot meet a
        // requirement through its own effect.
        for (const std::optional<vx::Requirement>& r : rules.needs)
            if (r) require(*r, name, at);
        // What the step leaves behind for the steps after it.
        switch (d) {
        // The first //showscreens-type and choosing lines are kept because checkTopics() reports a
        // course without topic files there.
        case Directive::ShowScreens:
            if (showScreensLine_ == 0) showScreensLine_ = at;
            break;
        case Directive::ChooseFrom:
            if (chooseLine_ == 0) chooseLine_ = at;
            chooseSeen_ = true;
            break;
        case Directive::ResponseAfterChoice: steps_.push_back({TopicRead::Response, at, name}); break;
        case Directive::PreBoxTitle: preBoxTitleSeen_ = true; break;
        case Directive::Pre:
            preSeen_ = true;
            steps_.push_back({TopicRead::Pre, at, name});
            break;
        case Directive::Theme: steps_.push_back({TopicRead::Theme, at, name}); break;
        case Directive::Complete: steps_.push_back({TopicRead::Complete, at, name}); break;
        case Directive::WriteTopic: writeTopicSeen_ = true; break;
        case Directive::Loop:
            loopSeen_ = true;
            loopOpenLine_ = at;
            steps_.push_back({TopicRead::Loop, at, name});
            break;
        case Directive::SelectWrite:
            // True only for a loop that was closed again: loopSeen_ stays set after //goto loop,
            // while loopOpenLine_ returns to 0.
            if (loopSeen_ && loopOpenLine_ == 0)
                problem(scriptName_, at, name + " must stand between //loop and //goto loop");
            // Passed over here, this line is not walked as a //theme step of its own, which would
            // add a second entry to steps_.
            if (!atEnd() && cur() == "//theme") ++i_;  // its directions come from the loop region
            steps_.push_back({TopicRead::SelectWrite, at, name});
            break;
        case Directive::GotoLoop: loopOpenLine_ = 0; break;
        case Directive::Pick:
        case Directive::PickAll: pickSeen_ = true; break;
        default: break;
        }
        // Operands come last because they are read from i_, which the //theme skip above may have
        // moved.
        switch (rules.operands) {
        case vx::Operands::None: break;
        case vx::Operands::Caption: caption(name, at); break;
        case vx::Operands::SectionNames: sections(at); break;
        case vx::Operands::DirectionsAndHelp: directionsAndHelp(name, at); break;
        case vx::Operands::TemplateAndHelp: directionsAndHelp(name, at, true); break;
        }
    }

    bool seen(vx::Need n) const {
        switch (n) {
        case vx::Need::Sections: return sectionsSeen_;
        case vx::Need::Choice: return chooseSeen_;
        case vx::Need::PreBoxTitle: return preBoxTitleSeen_;
        case vx::Need::Pre: return preSeen_;
        case vx::Need::WriteTopic: return writeTopicSeen_;
        case vx::Need::Loop: return loopSeen_;
        case vx::Need::Pick: return pickSeen_;
        }
        return false;
    }

    // A need without a reason here relies on the requirement's own `why`; if both are empty, the
    // message ends right after its colon.
    static std::string_view usualReason(vx::Need n) {
        switch (n) {
        case vx::Need::Sections: return "the instruction box does not exist before it";
        case vx::Need::Choice: return "it reads the chosen topic file";
        case vx::Need::Pick: return "the paragraph notepad does not exist before it";
        default: return {};
        }
    }

    void require(const vx::Requirement& r, const std::string& step, int line) {
        after(seen(r.need), step, line, std::string(vx::needText(r.need)),
              std::string(r.why.empty() ? usualReason(r.need) : r.why));
    }

    // Starts both lists anew, so a second //sections replaces the names of the first. The empty
    // line that ends the names is not consumed; the main loop skips it.
    void sections(int at) {
        sectionsSeen_ = true;
        sectionNames_.clear();
        sectionList_.clear();
        bool toldRunOn = false;
        while (!atEnd() && !cur().empty()) {
            const std::string& name = cur();
            // The program reads on to the next empty line; one word is enough.
            if (name.compare(0, 2, "//") == 0 && !std::exchange(toldRunOn, true))
                problem(scriptName_, lineNo(),
                        "section name " + inQuotes(name) +
                            " begins with \"//\": is the empty line that ends the names of //sections missing?");
            sectionNames_.push_back(name);
            vx::appendSection(sectionList_, name);  // found in it as the program finds it
            ++i_;
        }
        if (sectionNames_.empty()) problem(scriptName_, at, "//sections lists no section names");
    }

    // ---- topic files ----

    void checkTopics() {
        // An empty script counts as loaded, so the topic files are still read for problems of
        // their own.
        if (!script_.loaded) return;
        // Hidden and system files are asked for explicitly because entryList() leaves them out
        // otherwise. The order by name becomes the order of the topic files in the report.
        const QStringList found = QDir(qpath(dir_)).entryList({"*.thm"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        if (found.isEmpty()) {
            const int line = showScreensLine_ ? showScreensLine_ : (chooseLine_ ? chooseLine_ : 1);
            problem(scriptName_, line, "the course has no topic files (*.thm); the program would stop here");
            return;
        }
        // Gives the byte strings under which problems are reported, so that fileRank() finds them
        // in topicNames_.
        for (const QString& f : found) topicNames_.push_back(QFile::encodeName(f).toStdString());
        for (const std::string& name : topicNames_) {
            const CourseFile t = load(name);
            // Findings is a private base, so *this converts to Findings& only inside this class.
            // If the script stopped early, steps_ holds just the steps before the stop.
            if (t.loaded) checkTopicFile(t, name, steps_, scriptName_, *this);
        }
    }


    std::string dir_;
    std::string scriptName_;
    std::vector<std::string> topicNames_;

    CourseFile script_;
    // Counts from 0, while lines in messages count from 1; lineNo() makes the change.
    std::size_t i_ = 0;
    std::vector<TopicStep> steps_;
    std::vector<std::string> sectionNames_;
    std::string sectionList_;
    // These flags are set by their steps and never cleared: they mean "met earlier in the script",
    // not "still in force".
    bool sectionsSeen_ = false, chooseSeen_ = false, preBoxTitleSeen_ = false, preSeen_ = false;
    bool writeTopicSeen_ = false, pickSeen_ = false, loopSeen_ = false;
    bool stopped_ = false;  // the lesson ends at a line of the script: the rest is never read
    // 0 means none, which is free as a mark because script lines count from 1. Only loopOpenLine_
    // goes back to 0.
    int loopOpenLine_ = 0, showScreensLine_ = 0, chooseLine_ = 0;
};

}  // namespace

// A Checker gathers state as it runs, so each call gets a new one and runs it once.
std::vector<Problem> checkCourse(const std::string& dir) { return Checker(dir).run(); }

int runCheck(const std::string& dir, std::ostream& out) {
    const std::vector<Problem> problems = checkCourse(dir);
    for (const Problem& p : problems) out << p.file << ':' << p.line << ": " << p.message << '\n';
    if (problems.empty()) out << "no problems found\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace vx::course
