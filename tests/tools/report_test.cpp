// The class report and the class comment of vexum-records, run as the
// teacher runs them, on record files and a course written out byte by byte
// here. Expected bar widths come from positions counted in the test's own
// script lines, not from the report's reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <map>

#include "core/layout.h"
#include "core/record_file.h"
#include "platform/wait.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "tool_run.h"

namespace {

using vxtest::runTool;
using vxtest::ToolRun;

// A small course: four sections, a direction line in each, the end point.
const std::vector<std::string> ScriptLines = {
    "//title", "Report test", "//sections", "Intro", "Ideas", "Writing", "Editing", "",
    "//Intro", "Hello.", "?Help for hello.",                        // 8-10
    "//Ideas", "Think of ideas.", "?Help for ideas.",               // 11-13
    "//Writing", "Write a sentence.", "?Help for writing.",         // 14-16
    "//Editing", "Check your paragraph.", "?Help for editing.",     // 17-19
    "//print/save", "You did it!", "?Help for the end.",            // 20-22
};

// Script position just after line `index` (from 0): every line and its CR LF.
qint32 after(size_t index) {
    // The line at `index` is counted too, so the result is where the next line starts: after(0) is
    // 7 + 2 = 9.
    qint32 p = 0;
    for (size_t i = 0; i <= index; ++i) p += qint32(ScriptLines[i].size()) + 2;
    return p;
}

// These constants are computed from ScriptLines at start-up, so they must stay below it in the
// same file.
const qint32 ScriptSize = after(ScriptLines.size() - 1);
// The indexes are those of the "//" lines, so each position is the first byte after such a line:
// 77, 112, 158, 208 and 265, in a script of 298 bytes. Adding or removing a script line means
// changing these indexes.
const qint32 Intro = after(8), Ideas = after(11), Writing = after(14), Editing = after(17), EndPoint = after(20);

// A failed ASSERT leaves just this helper; the calling test goes on, with the failure recorded.
// The length is passed along, so zero bytes in a record are written too.
void writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes.data(), qint64(bytes.size()));
}

// The last line gets its CR LF as well, which is what after() counts on.
std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// One student as the report shows it, read back from the HTML.
struct ShownStudent {
    // Texts stay empty when the page has no element for them, so an empty `away` or `comment`
    // means that nothing was shown.
    std::string name, seen, away, stage, comment;
    std::string state;  // data-stage
    std::vector<std::string> sectionNames;
    // In percent of the bar, in page order.
    std::vector<double> sectionWidths;
    double fill = -1;  // -1: no fill drawn
    bool finishedMark = false;
};

// Classes and students keep the order of the page, so the tests can check the sorting.
struct ShownClass {
    std::string code, summary;
    std::vector<int> columns;  // the chart's counts
    std::vector<ShownStudent> students;
};

// A bar's widths are shares of the page: "37.5%" is 37.5; anything else, -2.
double percentOf(QStringView width) {
    // -2 is kept apart from the -1 of a bar without a fill, so a width in another unit is not
    // taken for a student who has not started.
    if (!width.endsWith(u'%')) return -2;
    bool ok = false;
    const double v = width.chopped(1).toDouble(&ok);
    return ok ? v : -2;
}

// Reads the report as XML; a page that is not well-formed fails the test.
std::vector<ShownClass> parseReport(const QByteArray& html) {
    std::vector<ShownClass> classes;
    QXmlStreamReader x(html);
    std::string spanClass;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString cls = x.attributes().value("class").toString();
            const QString tag = x.name().toString();
            // Each class section opens a new entry, and what follows is added to the last one. The
            // order of the branches matters: those that use a student come after the check that
            // there is one.
            if (tag == "section" && cls == "class") {
                classes.push_back({});
                classes.back().code = x.attributes().value("data-class").toString().toStdString();
            } else if (classes.empty()) {
                // The head of the page and anything else before the first class belongs to no
                // entry.
                continue;
            } else if (tag == "p" && cls == "summary") {
                classes.back().summary = x.readElementText().toStdString();
            } else if (tag == "g" && cls == "column") {
                classes.back().columns.push_back(x.attributes().value("data-count").toInt());
            } else if (tag == "div" && cls == "student") {
                classes.back().students.push_back({});
                classes.back().students.back().state = x.attributes().value("data-stage").toString().toStdString();
            } else if (classes.back().students.empty()) {
                // The summary and the chart columns are matched above, so they are read even when
                // no student has come yet.
                continue;
            } else if (tag == "span") {
                ShownStudent& s = classes.back().students.back();
                // This moves the reader to the end of the span. Markup inside the span is an error
                // to the reader, so a name with an unescaped tag fails the check at the end.
                const std::string text = x.readElementText().toStdString();
                if (cls == "name") s.name = text;
                if (cls == "seen") s.seen = text;
                if (cls == "away") s.away = text;
                if (cls == "stage") s.stage = text;
                if (cls == "finished") s.finishedMark = true;
            } else if (tag == "rect" && cls == "section") {
                classes.back().students.back().sectionWidths.push_back(percentOf(x.attributes().value("width")));
            } else if (tag == "rect" && cls.startsWith("fill")) {
                classes.back().students.back().fill = percentOf(x.attributes().value("width"));
            } else if (tag == "text" && cls == "section-name") {
                classes.back().students.back().sectionNames.push_back(x.readElementText().toStdString());
            } else if (tag == "p" && cls == "comment") {
                classes.back().students.back().comment = x.readElementText().toStdString();
            }
        }
    }
    // An error also ends the loop, so what was read so far is returned. ASSERT cannot be used here
    // because the function returns a value.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString() << " at line " << x.lineNumber();
    return classes;
}

// Pages of a PDF as poppler's pdfinfo counts them; -1 when it cannot.
int pdfPages(const QString& pdf) {
    // Without the program the start fails as well, and the result is -1 on top of the failure
    // recorded here.
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    EXPECT_FALSE(pdfinfo.isEmpty()) << "pdfinfo (poppler-utils) is needed";
    QProcess p;
    p.start(pdfinfo, {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// Each test gets fresh folders with a course and a record file of five students. A test that
// changes `students` must call writeRecords() again before it runs the tool.
class ClassReport : public ::testing::Test {
protected:
    void SetUp() override {
        course = dirs.programDir();
        // The fourth line of Title is the name of the script without its ".scr", as in the other
        // courses written below.
        writeFile(course + "Title", crlf({"Report", "test", "edition", "Lesson"}));
        writeFile(course + "Lesson.scr", crlf(ScriptLines));
        path = dirs.recordDir() + "UNIT1.TLN";
        // Days are counted back from today, so texts such as "not seen for 10 days" hold whenever
        // the test runs. The two positions in a record are the student's progress and the end
        // recorded for the course, which may be the script's size or its end point.
        const qint32 today = vx::TodayDayNumber();
        // Slots out of name order, two classes.
        students = {
            {"DALE, DAN", "4A", "", today - 1, 1, 0, 0, "", ""},                      // not started
            {"ABLE, ANN", "4A", "See me", today, 3, Ideas + 10, ScriptSize, "", ""},   // inside Ideas
            {"EVANS, EVE", "5B", "", today - 2, 2, Editing, ScriptSize, "", ""},
            {"COLE, CARA", "4A", "", today - 10, 5, Writing, ScriptSize, "", ""},      // away for ten days
            {"BELL, BOB", "4A", "", today, 8, ScriptSize, EndPoint, "", "/r/bob.txt"}, // finished
        };
        writeRecords();
    }
    void writeRecords() {
        // Two blocks come before the records: the header, filled up to 826 bytes, and the counter,
        // which holds the number of students twice, "5,5" for the five above. The bytes are kept
        // in `original` so that a test can tell whether the tool changed the file.
        original = layout::padded(layout::header("/p/"), 826) +
                   layout::counter(std::to_string(students.size()) + "," + std::to_string(students.size()));
        for (const auto& s : students) original += layout::record(s);
        writeFile(path, original);
    }
    std::string contents() const { return vxtest::readFile(path).toStdString(); }
    // Where the fill should end, in percent, with sections counted from 0 and each taking a
    // quarter of the bar. Ann is at 122 in Ideas, which runs from 112 to 158: 100 * (1 + 10 / 46)
    // / 4 is about 30.43. The 4 is the number of sections in ScriptLines.
    static double barAt(int section, qint32 progress, qint32 start, qint32 end) {
        return 100.0 * (section + double(progress - start) / double(end - start)) / 4;
    }

    vxtest::TestDirs dirs;
    QString course, path;
    std::vector<layout::Student> students;
    // The bytes last written by writeRecords().
    std::string original;
};

TEST_F(ClassReport, HtmlShowsEachClassWithItsStudentsPlacedOnTheSections) {
    const QString out = dirs.recordDir() + "report.html";
    ToolRun r = runTool({"report", path, "--course", course, "--html", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(contents(), original);  // read, never written
    const std::vector<ShownClass> classes = parseReport(vxtest::readFile(out));
    // The entries are used by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].code, "4A");
    EXPECT_EQ(classes[1].code, "5B");

    const ShownClass& a = classes[0];
    // Ann and Cara are inside a section, so they are in neither of the two smaller counts.
    EXPECT_EQ(a.summary, "4 students, 1 finished, 1 not started");
    // Not started, Intro, Ideas, Writing, Editing, Finished.
    EXPECT_EQ(a.columns, (std::vector<int>{1, 0, 1, 1, 0, 1}));
    ASSERT_EQ(a.students.size(), 4u);
    std::vector<std::string> names;
    for (const auto& s : a.students) names.push_back(s.name);
    // By name, although the file holds Dan first and Ann second.
    EXPECT_EQ(names, (std::vector<std::string>{"ABLE, ANN", "BELL, BOB", "COLE, CARA", "DALE, DAN"}));

    // In the order of the names above. Cara stands exactly on the start of Writing, which already
    // counts as being in Writing, so her bar ends at 50. Dan was last in yesterday, and that is
    // too short a time for an away text.
    struct Expected {
        std::string state;
        double fill;  // -1: no fill
        std::string away, comment;
    } expected[] = {
        {"section", barAt(1, Ideas + 10, Ideas, Writing), "", "Comment waiting: See me"},
        {"finished", 100, "", ""},
        {"section", barAt(2, Writing, Writing, Editing), "not seen for 10 days", ""},
        {"not-started", -1, "", ""},
    };
    for (size_t i = 0; i < 4; ++i) {
        const ShownStudent& s = a.students[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.state, expected[i].state);
        EXPECT_NEAR(s.fill, expected[i].fill, 0.01);
        EXPECT_EQ(s.away, expected[i].away);
        EXPECT_EQ(s.comment, expected[i].comment);
        EXPECT_EQ(s.sectionNames, (std::vector<std::string>{"Intro", "Ideas", "Writing", "Editing"}));
        // 25 has an exact double value, so the widths can be compared without a tolerance.
        EXPECT_EQ(s.sectionWidths, (std::vector<double>{25, 25, 25, 25}));
    }
    EXPECT_EQ(a.students[0].stage, "in Ideas");
    EXPECT_EQ(a.students[0].seen, "last sign-in today");
    EXPECT_TRUE(a.students[1].finishedMark);
    EXPECT_EQ(a.students[3].stage, "not started");

    const ShownClass& b = classes[1];
    EXPECT_EQ(b.summary, "1 student, 0 finished, 0 not started");
    ASSERT_EQ(b.students.size(), 1u);
    // The last section runs to the end point, not to the end of the script. Eve is at its very
    // start, so three full quarters are filled: 75.
    EXPECT_NEAR(b.students[0].fill, barAt(3, Editing, Editing, EndPoint), 0.01);
    EXPECT_EQ(b.students[0].stage, "in Editing");

    // Nothing in it reaches outside the file, and nothing runs.
    const QString page = QString::fromUtf8(vxtest::readFile(out));
    // The search covers the whole text of the page. Even the namespace attribute of an inline SVG
    // would fail it, because its value holds "http:".
    for (const char* word : {"<script", "http:", "https:", "src=", "<link", "@import"})
        EXPECT_FALSE(page.contains(word, Qt::CaseInsensitive)) << word;
}

// The bundled course, read here from its raw bytes: each section starts
// after its own "//" line, and a student just inside it is shown there.
TEST_F(ClassReport, EverySectionOfTheBundledCourseIsFound) {
    const QString bundled = vxtest::sourceDir() + "course/";
    const QByteArray script = vxtest::readFile(bundled + "Paragraph.scr");
    // 12 is the length of "//sections" with its CR LF.
    const qsizetype listAt = script.indexOf("//sections\r\n") + 12;
    // The list ends at the first blank line. Splitting at the CR leaves the LF at the front of
    // each later name, and trimmed() below takes it off.
    const QList<QByteArray> names = script.mid(listAt, script.indexOf("\r\n\r\n", listAt) - listAt).split('\r');
    ASSERT_GE(names.size(), 2);
    students.clear();
    std::vector<std::string> expected;
    for (const QByteArray& n : names) {
        const QByteArray name = n.trimmed();
        // The line ends on both sides make this match a whole line, not a name that is only the
        // beginning of a longer one.
        const QByteArray line = "\r\n//" + name + "\r\n";
        ASSERT_GE(script.indexOf(line), 0) << name.toStdString();
        const qint32 start = qint32(script.indexOf(line) + line.size());
        // Numbers start at 10 so that the names have two digits and sort in the order of the
        // sections; "S9" would come after "S10". Progress is one byte past the section's start.
        students.push_back({"S" + std::to_string(students.size() + 10), "1A", "", vx::TodayDayNumber(), 1, start + 1,
                            qint32(script.size()), "", ""});
        expected.push_back("in " + name.toStdString());
    }
    writeRecords();
    ToolRun r = runTool({"report", path, "--course", bundled});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<ShownClass> classes = parseReport(QByteArray::fromStdString(r.out));
    ASSERT_EQ(classes.size(), 1u);
    std::vector<std::string> shown;
    // Below any fill that can be drawn. A student without a fill has -1, which is not greater, so
    // that fails too.
    double last = -1;
    for (const ShownStudent& s : classes[0].students) {
        shown.push_back(s.stage);
        // Later sections must reach further along the bar, whatever their widths are.
        EXPECT_GT(s.fill, last) << s.name;
        last = s.fill;
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(ClassReport, OneClassGoesToStandardOutputWithItsTextsEscaped) {
    // This is Eve's record, the one student of 5B so far.
    students[2].name = "<b>O'HARA & SONS</b>";
    // 0xC9 is a capital E with an acute accent in the single-byte character set of the records.
    // The quotes in the comment test the escaping as well.
    students.push_back({"\xc9MILE, ZO\xc9", "5B", "Nice \"work\"", vx::TodayDayNumber(), 1, Intro, ScriptSize, "", ""});
    // One record from an older version of the course: no place on the bar.
    students.push_back({"ZANE, ZED", "5B", "", vx::TodayDayNumber(), 1, 40, ScriptSize + 7, "", ""});
    writeRecords();
    // With neither --html nor --pdf the page goes to standard output.
    ToolRun r = runTool({"report", path, "--course", course, "--class", "5B"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<ShownClass> classes = parseReport(QByteArray::fromStdString(r.out));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].code, "5B");
    EXPECT_EQ(classes[0].summary, "3 students, 0 finished, 0 not started, 1 with progress from another course");
    ASSERT_EQ(classes[0].students.size(), 3u);
    // The recorded end is 298 + 7 = 305, which is neither the script's size nor its end point 265.
    // The student is still listed and counted, but gets no fill. Zed is expected after Émile
    // although the byte 0xC9 is greater than that of Z, so plain byte order would not give this
    // list.
    EXPECT_EQ(classes[0].students[2].state, "other-course");
    EXPECT_EQ(classes[0].students[2].stage, "progress recorded with another course");
    EXPECT_EQ(classes[0].students[2].fill, -1);
    // The XML reader turns entities back into characters, so the name comes out whole only if the
    // page had it escaped.
    EXPECT_EQ(classes[0].students[0].name, "<b>O'HARA & SONS</b>");
    EXPECT_EQ(classes[0].students[1].name, "\xc3\x89MILE, ZO\xc3\x89");  // single-byte 0xC9 shown as UTF-8
    EXPECT_EQ(classes[0].students[1].comment, "Comment waiting: Nice \"work\"");
    // A fill of width 0 is drawn here; with none, the value would be -1.
    EXPECT_NEAR(classes[0].students[1].fill, 0, 0.01);  // at the very start of Intro
}

// The PDF's pages as pictures: one page per class, not blank, the paper's
// shape, the progress bars' green on the page.
TEST_F(ClassReport, PdfHasOnePagePerClassOnA4AndLetter) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is needed";
    struct Case {
        const char* paper;
        // From the paper sizes in points: about 1.415 for A4 and 1.294 for Letter, far enough
        // apart for the tolerance of 0.02 used below.
        double aspect;  // height / width
    } cases[] = {{"A4", 842.0 / 595.0}, {"Letter", 792.0 / 612.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const QString out = dirs.recordDir() + "report-" + c.paper + ".pdf";
        ToolRun r = runTool({"report", path, "--course", course, "--pdf", out, "--paper", c.paper});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(vxtest::readFile(out).startsWith("%PDF"));
        // The paper is part of the name, so the second round does not count the pictures of the
        // first.
        const QString prefix = dirs.recordDir() + "page-" + c.paper;
        QProcess p;
        // 40 dots per inch make an A4 page about 331 by 468 pixels, few enough to look at each
        // one.
        p.start(pdftoppm, {"-png", "-r", "40", out, prefix});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList pages =
            QDir(dirs.recordDir()).entryList({QString("page-") + c.paper + "-*.png"}, QDir::Files, QDir::Name);
        EXPECT_EQ(pages.size(), 2);  // classes 4A and 5B
        // pages[0] is read next, so an empty list must stop the test, while a wrong count above
        // does not.
        ASSERT_FALSE(pages.isEmpty());
        const QImage first(dirs.recordDir() + pages[0]);
        ASSERT_FALSE(first.isNull());
        EXPECT_NEAR(double(first.height()) / first.width(), c.aspect, 0.02);
        int ink = 0, green = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                const QColor px = first.pixelColor(x, y);
                // Lightness runs from 0 to 255, so white paper and very pale tints are not counted
                // as ink.
                if (px.lightness() < 200) ++ink;
                // Green must lead both other channels by more than 30, which leaves out greys and
                // the soft edges of black text.
                if (px.green() > px.red() + 30 && px.green() > px.blue() + 30) ++green;
            }
        // At least one pixel in a hundred, about 1550 on A4.
        EXPECT_GT(ink, first.width() * first.height() / 100) << "the first page looks blank";
        EXPECT_GT(green, 20) << "no progress bar filled on the first page";
    }
}

// The largest file the program keeps: every student is in the report, in
// the right class, and the PDF gives every class at least one page.
TEST_F(ClassReport, AFullRecordFileIsReportedWhole) {
    students.clear();
    // 1000 students over 40 classes make 25 in each. Every third has not started, so both kinds of
    // bar are among them.
    for (int s = 0; s < 1000; ++s)
        students.push_back({"STUDENT " + std::to_string(s), "C" + std::to_string(s % 40), "", vx::TodayDayNumber(), 1,
                            s % 3 == 0 ? 0 : Writing, s % 3 == 0 ? 0 : ScriptSize, "", ""});
    writeRecords();
    const QString html = dirs.recordDir() + "all.html", pdf = dirs.recordDir() + "all.pdf";
    ToolRun r = runTool({"report", path, "--course", course, "--html", html, "--pdf", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<ShownClass> classes = parseReport(vxtest::readFile(html));
    ASSERT_EQ(classes.size(), 40u);
    size_t shown = 0;
    for (const ShownClass& c : classes) {
        shown += c.students.size();
        EXPECT_EQ(c.students.size(), 25u) << c.code;
        // "STUDENT " has 8 characters, so the rest of the name is the student's number, and its
        // remainder by 40 gives the class: student 83 belongs in C3.
        for (const ShownStudent& s : c.students)
            EXPECT_EQ("C" + std::to_string(std::stoi(s.name.substr(8)) % 40), c.code) << s.name;
    }
    EXPECT_EQ(shown, 1000u);
    // 40 classes of two pages each.
    EXPECT_GE(pdfPages(pdf), 80);  // 25 students of a class take two pages
}

TEST_F(ClassReport, RefusesWhatItCannotReportAndWritesNothing) {
    const QString rec = dirs.recordDir();
    writeFile(rec + "notes.txt", "Talorin\r\nthis is not a record file\r\n");
    // A course of another length: the records' PT fit neither its size nor
    // its end point.
    const QString other = rec + "other/";
    QDir().mkpath(other);
    writeFile(other + "Title", crlf({"Other", "course", "x", "Other"}));
    // This script has 66 bytes and its end point is at 55, against the 298 and 265 in the records.
    writeFile(other + "Other.scr", crlf({"//sections", "One", "", "//One", "Text.", "?Help.", "//print/save", "End.", "?H."}));
    const QString noSections = rec + "flat/";
    QDir().mkpath(noSections);
    writeFile(noSections + "Title", crlf({"Flat", "course", "x", "Flat"}));
    writeFile(noSections + "Flat.scr", crlf({"//title", "Flat", "Text.", "?Help."}));
    // Shared by the cases, so a file left behind by one would also fail those after it.
    const QString out = rec + "out.html", pdf = rec + "out.pdf";
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"report", rec + "notes.txt", "--course", course, "--html", out}, "is not a record file"},
        {{"report", rec + "MISSING.TLN", "--course", course, "--html", out}, "cannot open"},
        {{"report", path, "--course", rec + "nowhere", "--html", out}, "nowhere/Title: No such file or directory"},
        {{"report", path, "--course", other, "--html", out, "--pdf", pdf}, "does not fit"},
        {{"report", path, "--course", noSections, "--html", out}, "no \"//sections\" line"},
        {{"report", path, "--course", course, "--class", "9Z", "--html", out}, "no student in the class 9Z"},
        {{"report", path, "--course", course, "--html", rec + "no/such/folder/r.html"}, "does not exist"},
        {{"report", path, "--course", course, "--html", out, "--pdf", rec + "no/r.pdf"}, "does not exist"},
        {{"report", path, "--course", course, "--html", path}, "over the record file"},
        {{"report", path, "--course", course, "--html", out, "--pdf", out}, "name the same file"},
        {{"report", path, "--html", out}, "--course DIR is needed"},
        {{"report", path, "--course", course, "--paper", "A3", "--pdf", pdf}, "A4 or Letter"},
        {{"report", path, "--course"}, "--course needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ToolRun r = runTool(c.args);
        // Mistakes in the options end with 1 too, like files that cannot be used.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        // Checked in each case, so when only the PDF's folder is wrong, the HTML page must not be
        // left behind either.
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // One case names the record file itself as the output, so its bytes are compared once more.
    EXPECT_EQ(contents(), original);
}

// A class signed in holds the file for writing: the report still reads it
// at once, and a comment for the whole class waits for the hold, with a
// report running meanwhile, then reaches every student of that class alone.
TEST_F(ClassReport, ACommentForAClassWaitsForTheWriterWithoutBlockingReaders) {
    // The test's own process takes the hold and keeps it as long as holder.file lives.
    vx::OpenResult holder = vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer);
    ASSERT_EQ(holder.outcome, vx::OpenOutcome::Opened);

    QProcess comment;
    comment.start(QStringLiteral(RECORDS_TOOL), {"comment", path, "--class", "4A", "Finish your paragraph"});
    std::string waitingText;
    // Reading empties the stream, so the pieces are gathered in case the word arrives in parts.
    // The wait also ends when the tool stops, or a tool that failed at once would keep the test
    // here.
    vx::waitWhile([&] {
        waitingText += comment.readAllStandardError().toStdString();
        return waitingText.find("waiting") == std::string::npos && comment.state() != QProcess::NotRunning;
    });
    ASSERT_NE(waitingText.find("waiting"), std::string::npos) << waitingText;

    // Run while the hold is still in place and the comment is waiting; releasing the hold earlier
    // would prove nothing about readers.
    ToolRun report = runTool({"report", path, "--course", course});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(parseReport(QByteArray::fromStdString(report.out)).size(), 2u);
    EXPECT_EQ(comment.state(), QProcess::Running) << "the comment did not wait for the hold";
    // The waiting command must not have written anything yet.
    EXPECT_EQ(contents(), original);

    // This lets go of the file, and the comment can go ahead.
    holder.file.reset();
    vx::waitWhile([&] { return comment.state() != QProcess::NotRunning; });
    comment.waitForFinished(10000);
    EXPECT_EQ(comment.exitCode(), 0) << comment.readAllStandardError().toStdString();
    EXPECT_EQ(comment.readAllStandardOutput().toStdString(), "gave the comment to 4 students of the class 4A\n");
    // A copy, changed step by step below to follow what each command should have done to the file.
    std::vector<layout::Student> expected = students;
    for (auto& s : expected)
        if (s.classCode == "4A") s.comment = "Finish your paragraph";
    // The first 2 * 826 = 1652 bytes, header and counter, must stay as they were; the records are
    // built again after them. Comparing the whole file also shows that Eve in 5B got no comment
    // and that no other field moved. Ann's "See me" is replaced, not added to.
    std::string bytes = original.substr(0, 2 * 826);
    for (const auto& s : expected) bytes += layout::record(s);
    EXPECT_EQ(contents(), bytes);

    // --clear takes it back, for one student or the whole class.
    ASSERT_EQ(runTool({"comment", path, "1", "--clear"}).status, 0);
    // The command's number counts records from 0, so 1 is Ann, the second in the file. The others
    // of her class keep the comment.
    expected[1].comment.clear();
    bytes = original.substr(0, 2 * 826);
    for (const auto& s : expected) bytes += layout::record(s);
    EXPECT_EQ(contents(), bytes);
    // Ann's comment is already empty by now, and that must not make the command fail.
    ToolRun cleared = runTool({"comment", path, "--class", "4A", "--clear"});
    EXPECT_EQ(cleared.status, 0) << cleared.err;
    for (auto& s : expected)
        if (s.classCode == "4A") s.comment.clear();
    bytes = original.substr(0, 2 * 826);
    for (const auto& s : expected) bytes += layout::record(s);
    EXPECT_EQ(contents(), bytes);

    // A class without students is an error, and the file keeps the bytes of the step before.
    ToolRun none = runTool({"comment", path, "--class", "9Z", "Hello"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no student in the class 9Z"), std::string::npos) << none.err;
    EXPECT_EQ(contents(), bytes);
}

}  // namespace
