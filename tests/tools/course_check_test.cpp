// The course checker against a small course that uses every step once, and
// the same course broken in each way an author can break it.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "core/script_lines.h"
#include "support/testdirs.h"
#include "tools/course_check.h"

namespace {

using Files = std::map<std::string, std::string>;  // name -> text with '\n' line ends

const char* const kScript =
    "//title\nMini\n//sections\nIntro\nEdit it\n\n"                         // 1-6
    "//Intro\nHello.\n?Help.\n//show screens\n"                             // 7-10
    "//choose from\nChoose.\n?Choose help.\n//response after choice\n"      // 11-14
    "//pre box title\nIdeas\n//pre 2\nMore ideas.\n?Ideas help.\n"          // 15-19
    "//theme\n//write topic\nTopic sentence.\n?//theme\n"                   // 20-23
    "//pick inst\nPick one.\n?Pick help.\n"                                 // 24-26
    "//loop\n//select write\n//theme\n//goto loop\n"                        // 27-30
    "//pick all\nOrder them: %s\n?Order help.\n"                            // 31-33
    "//show paragraph\nRead it.\n?Read help.\n"                             // 34-36
    "//Edit it\n//edit paragraph\nEdit it.\n?Edit help.\n//clear paragraph\n"  // 37-41
    "//complete\n//write conclusion\nEnd it.\n?//theme\n"                   // 42-45
    "//print/save\nDone.\n?Done help.\n";                                   // 46-48

const char* const kTopic =
    "Topic text\n?Topic help\n"                       // 1-2
    "Response dirs %S\n?Response help\n"              // 3-4
    "Idea one\n?Idea one help\n\n"                    // 5-7
    "Theme dirs\n?Theme help\n"                       // 8-9
    "Topic sentence help whole\n"                     // 10
    "//loop\nLoop dirs 1\n?Loop help 1\n//body end\n"  // 11-14
    "Complete dirs\nSentence start\n?Complete help\n"  // 15-17
    "Conclusion help whole\n";                        // 18

Files miniCourse() {
    return {{"Title", "Mini\nVexum\n\nmini\n"}, {"mini.scr", kScript}, {"a.thm", kTopic}};
}

// Expects bare '\n' in the input: "a\nb" becomes "a\r\nb", while text that already had CR LF would
// get a second '\r'.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// `dir` must end in '/', since the names are simply appended. Only files in the map are written,
// so erasing an entry is how a test makes a file missing. It returns void because ASSERT_TRUE
// needs that, and a failed assertion leaves only this helper, not the calling test.
void writeCourse(const QString& dir, const Files& files, bool lineFeedsOnly = false) {
    for (const auto& [name, text] : files) {
        QFile f(dir + QString::fromStdString(name));
        // Opened without text mode, so the line ends reach the disk exactly as built here.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = lineFeedsOnly ? text : crlf(text);
        f.write(bytes.data(), qint64(bytes.size()));
    }
}

// Puts each problem on a line as file:line: message, for the failure text of tests that call
// checkCourse() directly.
std::string listed(const std::vector<vx::course::Problem>& problems) {
    std::string s;
    for (const auto& p : problems) s += p.file + ":" + std::to_string(p.line) + ": " + p.message + "\n";
    return s;
}

// True when some line of `output` begins with `expected`. The added newline lets the first line
// match like the others: "Title:2: has" is found at the start of "Title:2: has 2 lines; it needs
// 4", but not in the middle of another message. The rest of the line is free, so an expectation
// may be just the start of a message.
bool reported(const std::string& output, const std::string& expected) {
    return ("\n" + output).find("\n" + expected) != std::string::npos;
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "fixture has no " << from;
    text.replace(at, from.size(), to);
}

TEST(CourseCheck, SmallCourseWithEveryStepIsClean) {
    // Line ends as a Linux editor writes them read as CR LF do.
    for (const bool lineFeedsOnly : {false, true}) {
        SCOPED_TRACE(lineFeedsOnly ? "LF" : "CR LF");
        vxtest::TestDirs dirs;
        writeCourse(dirs.programDir(), miniCourse(), lineFeedsOnly);
        // Calls the checker itself rather than runCheck(), so the problems come back as values and
        // can be listed if there are any.
        const auto problems = vx::course::checkCourse(dirs.programDir().toStdString());
        EXPECT_TRUE(problems.empty()) << listed(problems);
    }
}

// One way to break the course: a single replacement in a single file, and the message it must
// cause.
struct Broken {
    // Also becomes the test's name through caseName(), so it must stay unique once punctuation and
    // blanks have turned into '_'.
    const char* what;
    const char* file;   // the file to change; "" for none
    // Must occur in the file exactly as spelled, '\n' line ends included, because the change is
    // made before crlf() runs.
    const char* from;   // replaced once by `to`
    const char* to;
    const char* expected;  // "file:line: " and the start of the message
};

const Broken kBroken[] = {
    {"short Title", "Title", "Mini\nVexum\n\nmini\n", "Mini\nVexum\n",
     "Title:2: has 2 lines; it needs 4"},
    {"Title names a missing script", "Title", "\nmini\n", "\nnosuch\n",
     "Title:4: the main script 'nosuch.scr' does not exist"},
    {"directive at the end without operands", "mini.scr", "Done.\n?Done help.\n", "",
     "mini.scr:46: //print/save needs its directions and a help line after it"},
    {"directions missing before the help line", "mini.scr", "Choose.\n", "",
     "mini.scr:12: the directions of //choose from are missing: this is already a help line"},
    {"help line without question mark", "mini.scr", "?Read help.", "Read help.",
     "mini.scr:36: the help line of //show paragraph must begin with \"?\""},
    {"help line on its own", "mini.scr", "?Help.\n", "?Help.\n?Extra.\n",
     "mini.scr:10: this help line belongs to no step"},
    {"pre count missing", "mini.scr", "//pre 2", "//pre",
     "mini.scr:17: the count of '//pre' is not a number"},
    {"pre count not a number", "mini.scr", "//pre 2", "//pre two",
     "mini.scr:17: the count of '//pre two' is not a number: write it after one blank, like \"//pre 3\"; the lesson would stop here"},
    {"pre before its box title", "mini.scr", "//pre box title\nIdeas\n", "",
     "mini.scr:15: //pre 2 must come after //pre box title"},
    {"write topic before pre", "mini.scr", "//pre box title\nIdeas\n//pre 2\nMore ideas.\n?Ideas help.\n//theme\n", "//theme\n",
     "mini.scr:16: //write topic must come after //pre"},
    {"topic step before the choice", "mini.scr", "//choose from\nChoose.\n?Choose help.\n//response after choice\n", "//response after choice\n//choose from\nChoose.\n?Choose help.\n",
     "mini.scr:11: //response after choice must come after //choose from"},
    {"direction line before sections", "mini.scr", "//title\nMini\n", "//title\nMini\nHi.\n?Hi help.\n",
     "mini.scr:3: a direction line must come after //sections"},
    {"edit section before pick", "mini.scr", "//Intro\n", "//Edit it\n",
     "mini.scr:7: a section whose name contains \"edit\" must come after //pick or //pick all"},
    {"show paragraph before pick", "mini.scr", "//pick all\nOrder them: %s\n?Order help.\n", "",
     "mini.scr:31: //show paragraph must come after //pick or //pick all"},
    {"loop never closed", "mini.scr", "//goto loop\n", "",
     "mini.scr:27: //loop has no //goto loop after it"},
    {"goto loop without loop", "mini.scr", "//loop\n//select write\n//theme\n", "",
     "mini.scr:27: //goto loop must come after //loop"},
    {"section not in the list", "mini.scr", "Intro\nEdit it\n", "Opening\nEdit it\n",
     "mini.scr:7: section 'Intro' is not one of the names of //sections; the program would open the publishing "
     "menu here"},
    {"misspelt directive", "mini.scr", "//show paragraph", "//show paragraf",
     "mini.scr:34: section 'show paragraf' is not one of the names of //sections (or '//show paragraf' is a "
     "misspelt //show paragraph)"},
    {"names of sections run on", "mini.scr", "Edit it\n\n", "Edit it\n",
     "mini.scr:6: section name '//Intro' begins with \"//\""},
    {"body end in the script", "mini.scr", "//goto loop\n", "//goto loop\n//body end\n",
     "mini.scr:31: \"//body end\" belongs in topic files only"},
    {"bad percent in a pick template", "mini.scr", "Order them: %s", "Order 100% of them: %s",
     "mini.scr:32: the directions of //pick all are a template"},
    {"response placeholder in a pick template", "mini.scr", "Order them: %s", "Order them: %S",
     "mini.scr:32: the directions of //pick all show the student's response for \"%S\", not the topic sentence: "
     "write \"%s\""},
    {"too many placeholders", "mini.scr", "Hello.", "Hello %S, %S and %S.",
     "mini.scr:8: this text holds more than two %S placeholders"},
    {"topic without topic text", "a.thm", "Topic text\n", "\n",
     "a.thm:1: line 1 must hold the topic text"},
    {"topic help line without question mark", "a.thm", "?Topic help", "Topic help",
     "a.thm:2: line 2 must be the topic's help line"},
    {"topic line missing", "a.thm", "Theme dirs\n", "",
     "a.thm:8: expected the directions for //theme (mini.scr:20), found a help line"},
    {"topic help line of a step without question mark", "a.thm", "?Theme help", "Theme help",
     "a.thm:9: expected the help line for //theme (mini.scr:20) here"},
    {"help taken whole starts with a question mark", "a.thm", "Topic sentence help whole", "?Topic sentence help whole",
     "a.thm:10: this line is the help for //write topic (mini.scr:23)"},
    {"topic runs out of lines", "a.thm", "Complete dirs\nSentence start\n?Complete help\nConclusion help whole\n", "",
     "a.thm:14: the topic file runs out of lines: //complete (mini.scr:42) reads line 15"},
    {"ideas block never ends", "a.thm", "?Idea one help\n\nTheme dirs\n?Theme help\nTopic sentence help whole\n//loop\nLoop dirs 1\n?Loop help 1\n//body end\nComplete dirs\nSentence start\n?Complete help\nConclusion help whole\n", "?Idea one help\n",
     "a.thm:6: the topic file ends inside the ideas block of //pre 2 (mini.scr:17)"},
    {"loop region without body end", "a.thm", "//body end\n", "",
     "a.thm:11: the loop region of //loop (mini.scr:27) that starts here has no \"//body end\" line"},
    {"loop region without a pair", "a.thm", "?Loop help 1\n", "",
     "a.thm:13: the loop region has no complete directions/help pair"},
    {"loop region with half a pair", "a.thm", "//body end\n", "Loop dirs 2\n//body end\n",
     "a.thm:14: these directions have no help line before \"//body end\""},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Broken.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

class BrokenCourse : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenCourse, ReportsTheProblemAtItsLine) {
    const Broken& b = GetParam();
    Files files = miniCourse();
    // Changed before the files are written; at() throws if a row names a file that miniCourse()
    // does not have.
    replaceOnce(files.at(b.file), b.from, b.to);
    vxtest::TestDirs dirs;
    writeCourse(dirs.programDir(), files);

    std::ostringstream out;
    // The result is 1 when problems were found. Further messages may appear beside the expected
    // one, as a single break can upset later steps too.
    EXPECT_EQ(vx::course::runCheck(dirs.programDir().toStdString(), out), 1);
    EXPECT_TRUE(reported(out.str(), b.expected))
        << "expected: " << b.expected << "\ngot:\n" << out.str();
}

// gtest takes only letters, digits and '_' in a parameter name: "short Title" becomes
// "short_Title".
std::string caseName(const ::testing::TestParamInfo<Broken>& info) {
    std::string n;
    // The cast matters because isalnum() is undefined for negative char values.
    for (const char* c = info.param.what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(CourseCheck, BrokenCourse, ::testing::ValuesIn(kBroken), caseName);

// Covers whole files that are absent, which the replacement rows of kBroken cannot express.
TEST(CourseCheck, MissingFilesAndLineEnds) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(Files&);
        bool lineFeedsOnly;
        const char* expected;
    };
    const Case cases[] = {
        {"no Title", [](Files& f) { f.erase("Title"); }, false, "Title:1: the Title file is missing"},
        {"no topic file", [](Files& f) { f.erase("a.thm"); }, false, "mini.scr:10: the course has no topic files (*.thm)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files files = miniCourse();
        c.change(files);
        vxtest::TestDirs dirs;
        writeCourse(dirs.programDir(), files, c.lineFeedsOnly);
        std::ostringstream out;
        EXPECT_EQ(vx::course::runCheck(dirs.programDir().toStdString(), out), 1);
        EXPECT_TRUE(reported(out.str(), c.expected))
            << "expected: " << c.expected << "\ngot:\n" << out.str();
    }
}

TEST(CourseCheck, CleanCourseSaysSoAndExitsZero) {
    vxtest::TestDirs dirs;
    writeCourse(dirs.programDir(), miniCourse());
    std::ostringstream out;
    EXPECT_EQ(vx::course::runCheck(dirs.programDir().toStdString(), out), 0);
    // Compared whole, so any extra line of output for a clean course fails here.
    EXPECT_EQ(out.str(), "no problems found\n");
}

// The program finds a section line's name anywhere in the list of names, so
// the checker accepts what the program accepts.
TEST(CourseCheck, SectionsAreFoundAsTheProgramFindsThem) {
    Files files = miniCourse();
    // "Intro" occurs in "Introduction" and "Edit it" in "Edit it well", so the script's section
    // lines //Intro and //Edit it are still found although no name equals them. Two lines replace
    // two, so the numbering stays the same.
    replaceOnce(files.at("mini.scr"), "Intro\nEdit it\n", "Introduction\nEdit it well\n");
    vxtest::TestDirs dirs;
    writeCourse(dirs.programDir(), files);
    const auto problems = vx::course::checkCourse(dirs.programDir().toStdString());
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// The program leaves the script at a line that is neither a directive nor a
// listed section; what follows it is never read, so it gives no problems.
TEST(CourseCheck, AMisspeltDirectiveIsTheOnlyProblemReported) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // How a misspelling is reported depends on what the line still looks like. "//pre box titel"
    // still begins with "//pre ", so it is taken for a //pre whose count is "box titel"; "//lop"
    // resembles no directive with an operand and is taken for a section name. In both cases the
    // message also suggests the directive that was probably meant.
    const Case cases[] = {
        {"//pre box title", "//pre box titel", "mini.scr:15: the count of '//pre box titel' is not a number: write it after one blank, like \"//pre 3\" (or '//pre box titel' is a misspelt //pre box title); the lesson would stop here"},
        {"//sections", "//section", "mini.scr:3: section line '//section' comes before //sections (or '//section' is a misspelt //sections)"},
        {"//loop\n", "//lop\n", "mini.scr:27: section 'lop' is not one of the names of //sections (or '//lop' is a misspelt //loop)"},
        {"//write topic", "//write topik", "mini.scr:21: section 'write topik'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Files files = miniCourse();
        replaceOnce(files.at("mini.scr"), c.from, c.to);
        vxtest::TestDirs dirs;
        writeCourse(dirs.programDir(), files);
        std::ostringstream out;
        EXPECT_EQ(vx::course::runCheck(dirs.programDir().toStdString(), out), 1);
        const std::string output = out.str();
        EXPECT_TRUE(reported(output, c.expected)) << output;
        // Each message ends in one newline, so a count of 1 means that nothing else was printed,
        // not even a follow-up problem from the steps after the misspelt line.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

// A script whose lines run together (line ends the program does not know)
// is named in a message of one short line, not dumped whole.
TEST(CourseCheck, ALineRunTogetherIsQuotedShort) {
    Files files = miniCourse();
    std::string& script = files.at("mini.scr");
    replaceOnce(script, "//Intro\nHello.\n", "//Intro\x0bHello.\x0b" + std::string(300, 'x') + "\n");
    vxtest::TestDirs dirs;
    writeCourse(dirs.programDir(), files);
    std::ostringstream out;
    EXPECT_EQ(vx::course::runCheck(dirs.programDir().toStdString(), out), 1);
    const std::string output = out.str();
    EXPECT_TRUE(reported(output, "mini.scr:7: section 'Intro\x0bHello.\x0bxxxx")) << output;
    // The 300 x's alone would push the first newline to index 300 or later if the line were quoted
    // whole, so a smaller index proves that it was cut. Output without a newline gives npos and
    // fails as well.
    EXPECT_LT(output.find('\n'), 300u) << output;
}

}  // namespace

namespace {

// The lines of the mini script from `from` (0-based) on, `count` of them.
std::string scriptLines(int from, int count) {
    std::istringstream in(kScript);
    std::string line, out;
    for (int i = 0; std::getline(in, line); ++i)
        if (i >= from && i < from + count) out += line + "\n";
    return out;
}

}  // namespace

// Every directive of the mini script, copied with its operand lines to just
// after the title, is told each step the directive table says it needs, and
// its operands are read as the table counts them: nothing after them is
// mistaken for a stray direction or help line.
TEST(CourseCheck, EachDirectiveNeedsWhatTheTableSays) {
    std::istringstream in(kScript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int tried = 0;
    for (int i = 0; i < int(lines.size()); ++i) {
        // Empty for lines that are not directives, such as the section line //Intro, which are
        // skipped.
        const auto d = vx::matchDirective(lines[i]);
        if (!d) continue;
        const vx::DirectiveRules& rules = vx::directiveRules(*d);
        const int operands = vx::operandLines(rules.operands);
        if (operands < 0) continue;  // //sections reads on to an empty line
        SCOPED_TRACE(lines[i]);
        ++tried;
        Files files = miniCourse();
        // Title and caption are lines 1-2; the copy starts at line 3, and a
        // direction line of our own stands after its operands.
        replaceOnce(files.at("mini.scr"), "//title\nMini\n",
                    "//title\nMini\n" + scriptLines(i, 1 + operands) + "Probe.\n?Probe help.\n");
        vxtest::TestDirs dirs;
        writeCourse(dirs.programDir(), files);
        std::ostringstream out;
        // The result is ignored: the copy upsets the course in several ways, and only particular
        // messages matter here.
        vx::course::runCheck(dirs.programDir().toStdString(), out);
        // Messages about these three directives quote the script line as written, for example
        // "//pre 2" with its count; the others use the directive's text from the table.
        const std::string name =
            (*d == vx::Directive::Pre || *d == vx::Directive::ChooseFrom || *d == vx::Directive::ShowScreens)
                ? lines[i]
                : std::string(vx::directiveText(*d));
        for (const auto& need : rules.needs) {
            // An unused slot of the table is empty.
            if (!need) continue;
            const std::string expected =
                "mini.scr:3: " + name + " must come after " + std::string(vx::needText(need->need));
            EXPECT_TRUE(reported(out.str(), expected)) << "expected: " << expected << "\ngot:\n" << out.str();
        }
        // Shows whether the operands were counted right. If the checker swallowed "Probe." as one
        // operand too many, "?Probe help." would be left on its own and reported on the line after
        // it. If it took "Probe." for the directive's help line, it would complain about the
        // missing question mark on the probe line itself.
        const std::string probeLine = std::to_string(3 + 1 + operands);  // "Probe."
        EXPECT_FALSE(reported(out.str(), "mini.scr:" + std::to_string(3 + 2 + operands) + ": this help line belongs to no step"))
            << out.str();
        EXPECT_FALSE(reported(out.str(), "mini.scr:" + probeLine + ": the help line of")) << out.str();
    }
    EXPECT_GE(tried, 15);
}
