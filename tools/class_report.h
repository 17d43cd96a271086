#pragma once
// The class report of "vexum-records report": one page per class code, each
// student with the last sign-in, the rounds and a progress bar drawn by the
// course's sections, and a summary of the class. The report is built once as
// data (ClassReport) and then written as HTML or painted into a PDF, so both
// show the same students at the same places.
#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

#include "tools/record_snapshot.h"

namespace vx::report {

// What the report needs of a course: its sections and where they begin in
// the main script, found by walking the script with the program's own reader.
struct CourseOutline {
    std::string title;                  // the Title file's two title lines, joined
    std::string scriptName;             // e.g. "Paragraph.scr"
    std::vector<std::string> sections;  // the names of "//sections", in order
    // Script position just after each section's first line, where a student
    // who has reached that section stands at least; the position of the next
    // section for a name the script has no line for.
    std::vector<qint32> starts;
    qint32 scriptSize = 0;
    // Position just after "//print/save": the PT of a student who reached the
    // end of the lesson. The script's size when the script has no such line.
    qint32 endPoint = 0;
    bool hasEnd = false;
};

// Reads the course in `dir` (its Title file names the main script). Throws
// vx::VxError when the course cannot be read or has no sections.
CourseOutline readCourseOutline(const std::string& dir);

enum class Stage {
    NotStarted,   // Progress 0: never began, or began the topic again
    InSection,    // working in `section`
    Finished,     // reached the end of the lesson (PT is the end point)
    OtherCourse,  // the record's PT fits neither length of this course
};

struct StudentLine {
    int slot = 0;
    std::string name, classCode, comment;  // single-byte, as stored
    qint32 day = 0;                        // 0: never signed in
    qint32 rounds = 0;
    qint32 progress = 0;
    qint32 pt = 0;
    Stage stage = Stage::NotStarted;
    int section = -1;    // index into the sections for InSection and Finished
    double fill = 0;     // 0 to 1 along the bar
    int daysAway = -1;   // whole days since the last sign-in, -1 for never
};

struct ClassPage {
    std::string classCode;
    std::vector<StudentLine> students;  // in name order
    int finished = 0;
    int notStarted = 0;
    int otherCourse = 0;
    std::vector<int> atSection;  // students working in each section
};

struct ClassReport {
    std::string recordFile;  // as given on the command line
    // Its name without the folders, single-byte: a report handed round the
    // school names the file, not the server's paths.
    std::string recordName;
    CourseOutline course;
    qint32 today = 0;        // day number the report was made on
    std::vector<ClassPage> classes;  // by class code
};

// More days than this without a sign-in are shown in colour.
constexpr int AwayDays = 7;

// Where a Progress falls on a bar of equal parts, one per section: the
// section it is in and the share of the whole bar up to it.
struct BarPlace {
    int section;
    double fill;
};
BarPlace placeOnBar(const CourseOutline& course, qint32 progress);

// Throws vx::VxError when the course is plainly not the one the students
// worked on, or when `onlyClass` names no class of the file.
ClassReport buildReport(const std::string& recordFile, const tool::RecordSnapshot& snapshot,
                        const CourseOutline& course, const std::optional<std::string>& onlyClass, qint32 today);

// One self-contained page: inline SVG and CSS, no scripts, nothing fetched.
std::string reportHtml(const ClassReport& report);

enum class Paper { A4, Letter };
// The same pages through Qt's PDF printing; needs a QGuiApplication. Returns
// the PDF's bytes and its number of pages.
struct PdfResult {
    std::string bytes;
    int pages = 0;
};
PdfResult reportPdf(const ClassReport& report, Paper paper);

// The words of the report, shared by the HTML and the PDF.
std::string courseText(const CourseOutline& course);  // "Write a Paragraph (Paragraph.scr)"
std::string summaryText(const ClassPage& page);
std::string lastSeenText(const StudentLine& s);
// "not seen for N days" past AwayDays, empty otherwise.
std::string awayText(const StudentLine& s);
std::string roundsText(const StudentLine& s);
// What the bar stands for, in words ("in Ideas", "finished", ...).
std::string stageText(const ClassReport& report, const StudentLine& s);
std::string dateText(qint32 day);

// "vexum-records report FILE --course DIR [--class CODE] [--html OUT]
// [--pdf OUT] [--paper A4|Letter]"; `args` are the words after "report".
// Creates its own application object. Returns the exit code.
int reportCommand(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace vx::report
