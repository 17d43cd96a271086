/*
 * Turns a course's script and a snapshot of student records into the data of a class report, and
 * words the phrases that go with each bar. readCourseOutline walks the script once and leaves one
 * start position per section, never falling from one to the next, plus the end point. placeOnBar
 * relies on that order to turn a Progress into a section and a fill. buildReport takes the
 * outline, gives each record a stage, rejects a course that no begun student's record fits, then
 * groups, sorts and counts by class. The text functions at the end only read these results.
 */
#include "tools/class_report.h"

#include <QCollator>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "core/course_file.h"
#include "core/error.h"
#include "core/record_file.h"
#include "core/script_lines.h"
#include "core/text.h"
#include "system/system_storage.h"

namespace vx::report {

namespace {

// Script lines a directive reads after its own line (its operands); help
// lines among them are read whatever they begin with, as the program does.
int operandLines(Directive d) {
    switch (d) {
    case Directive::Title:
    case Directive::PreBoxTitle:
        return 1;
    case Directive::ChooseFrom:
    case Directive::Pre:
    case Directive::WriteTopic:
    case Directive::PickInst:
    case Directive::Pick:
    case Directive::PickAll:
    case Directive::ShowParagraph:
    case Directive::EditParagraph:
    case Directive::WriteConclusion:
    case Directive::PrintSave:
        return 2;
    default:
        return 0;
    }
}

// Position after the line just read, the end of the script counting as its
// size: the interpreter's own rule for Progress.
qint32 positionAfter(const TFileU& f) { return f.Position() < 0 ? qint32(f.Size()) : f.Position(); }

// Which name of the section list a 1-based substring position falls in.
int sectionIndexAt(const std::vector<std::string>& names, std::size_t position) {
    // The last name whose block of four spaces plus text begins before the position wins. With
    // "Topic" and "Ideas" the blocks begin at offsets 0 and 9, so positions 1 to 9 give index 0
    // and position 14 gives index 1.
    int index = 0;
    std::size_t nameStart = 4;  // each name follows four spaces
    for (int i = 0; i < int(names.size()); ++i) {
        if (nameStart - 4 < position) index = i;
        nameStart += names[size_t(i)].size() + 4;
    }
    return index;
}

// What went wrong with a course file, from what its buffer reported.
struct LoadFailure {
    std::string name;
    int code = 0;
};

std::string fileProblem(const std::string& path, const TFileU& f, const LoadFailure& failure) {
    // No report from the buffer means that the file was read and simply held no text, so this test
    // comes before the failure's name and code are looked at.
    if (!f.ErrorReported()) return path + " is empty";
    if (failure.name.size() > path.size())  // " [Size]" or " [Table]": a coded file that does not decode
        return path + " is a coded course file that cannot be decoded";
    return "cannot read " + path + ": " + std::generic_category().message(failure.code);
}

}  // namespace

CourseOutline readCourseOutline(const std::string& dirIn) {
    std::string dir = dirIn;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // A course file that cannot be read is a message of ours here, not the
    // program's file error report.
    LoadFailure failure;
    // Both readers below share this callback, and a later report overwrites an earlier one. It
    // holds `failure` by reference, so `failure` is declared before them and outlives them.
    const FileErrorReporter report = [&failure](const std::string& name, int code) { failure = {name, code}; };

    TFileU title(vx::systemStorage(), dir + "Title", report);
    if (!title.HasText()) throw VxError(fileProblem(dir + "Title", title, failure) + ": the course's Title file is needed");
    const std::string firstLine = title.CurrentLine();
    const std::string secondLine = title.NextLine();
    // Steps over the third line, which the report does not use; the next call then yields the
    // fourth.
    title.NextLine();
    const std::string base = title.NextLine();
    if (base.empty()) throw VxError(dir + "Title does not name the main script on its fourth line");

    CourseOutline c;
    c.title = firstLine + (firstLine.empty() || secondLine.empty() ? "" : " ") + secondLine;
    c.scriptName = base + ".scr";
    TFileU script(vx::systemStorage(), dir + c.scriptName, report);
    if (!script.HasText()) throw VxError(fileProblem(dir + c.scriptName, script, failure));
    c.scriptSize = qint32(script.Size());

    std::string sectionList;
    std::vector<qint32> found;
    for (std::string line = script.CurrentLine(); !script.CursorEmpty();) {
        // Moves on before `line` is examined, so positionAfter gives the position just after
        // `line`, and the current line is already its first operand, name or help line.
        script.NextLine();
        const LineKind kind = lineKind(line);
        if (kind == LineKind::Directive) {
            const Directive d = *matchDirective(line);
            if (d == Directive::Sections) {
                // A later list replaces an earlier one together with the positions found for it,
                // so sections, sectionList and found keep describing the same names.
                c.sections.clear();
                sectionList.clear();
                // Takes the first line as a name whatever it holds, then stops at an empty line or
                // the end of the script. The line it stops on stays current for the outer loop.
                do {
                    const std::string name = script.CurrentLine();
                    script.NextLine();
                    c.sections.push_back(name);
                    appendSection(sectionList, name);
                } while (!script.CursorEmpty() && !script.CurrentLine().empty());
                found.assign(c.sections.size(), -1);
            } else {
                // Only the first such directive sets the end point, and it does so before the
                // operands are skipped, since the position wanted is the one right after the
                // directive's own line.
                if (d == Directive::PrintSave && !c.hasEnd) {
                    c.endPoint = positionAfter(script);
                    c.hasEnd = true;
                }
                // Skipped unread, so an operand that looks like a directive or a section line is
                // not taken for one.
                for (int i = operandLines(d); i > 0 && !script.CursorEmpty(); --i) script.NextLine();
            }
        } else if (kind == LineKind::Section && !c.sections.empty()) {
            const std::size_t p = sectionPosition(sectionList, sectionName(line));
            if (p != 0) {
                const int i = sectionIndexAt(c.sections, p);
                // The first line of a section fixes its start; a repeated heading further on does
                // not move it.
                if (found[size_t(i)] < 0) found[size_t(i)] = positionAfter(script);
            }
        } else if (kind == LineKind::Direction && !script.CursorEmpty()) {
            script.NextLine();  // its help line
        }
        line = script.CurrentLine();
    }
    if (c.sections.empty()) throw VxError(dir + c.scriptName + " has no \"//sections\" line: the report draws its bars by the sections");
    if (!c.hasEnd) c.endPoint = c.scriptSize;
    // A name without a line of its own takes no room on the bar: it begins
    // where the next section does.
    c.starts.assign(found.size(), 0);
    // Walking backwards, the minimum keeps the starts in order and none past the end point. Found
    // positions 120, none, 300 with an end point of 900 give 120, 300, 300.
    qint32 next = c.endPoint;
    for (int i = int(found.size()) - 1; i >= 0; --i) {
        if (found[size_t(i)] >= 0) next = std::min(found[size_t(i)], next);
        c.starts[size_t(i)] = next;
    }
    return c;
}

BarPlace placeOnBar(const CourseOutline& course, qint32 progress) {
    const int n = int(course.starts.size());
    if (n == 0) return {0, 0};
    // Takes the last start at or before the progress, so of several sections sharing a start the
    // last is chosen. A progress before the first start stays in section 0, and the clamp below
    // makes its share 0.
    int i = 0;
    for (int k = 0; k < n; ++k)
        if (course.starts[size_t(k)] <= progress) i = k;
    const qint32 start = course.starts[size_t(i)];
    qint32 end = i + 1 < n ? course.starts[size_t(i) + 1] : course.endPoint;
    // A section beginning at the end point has no length of its own, so it is measured to the end
    // of the script. If that is no longer either, the next line avoids dividing by zero.
    if (end <= start) end = std::max(course.scriptSize, start);
    double within = end > start ? double(progress - start) / double(end - start) : (progress >= start ? 1.0 : 0.0);
    within = std::clamp(within, 0.0, 1.0);
    // Each section gets an equal part of the bar, whatever its length in the script. With starts
    // 100, 300, 500 and an end point of 900, progress 400 is halfway through section 1: (1 + 0.5)
    // / 3 = 0.5.
    return {i, (i + within) / n};
}

ClassReport buildReport(const std::string& recordFile, const tool::RecordSnapshot& snapshot,
                        const CourseOutline& course, const std::optional<std::string>& onlyClass, qint32 today) {
    ClassReport r;
    r.recordFile = recordFile;
    r.recordName = fromQt(QFileInfo(QString::fromLocal8Bit(recordFile.c_str())).fileName());
    r.course = course;
    r.today = today;

    // Holds the students of every class, even when one class is asked for, so the check of the
    // course below weighs the whole record file.
    std::vector<StudentLine> all;
    int begun = 0, fitting = 0;
    for (int slot = 0; slot < int(snapshot.records.size()); ++slot) {
        const std::string& rec = snapshot.records[size_t(slot)];
        StudentLine s;
        s.slot = slot;
        s.name = RecordText(rec, NameField);
        s.classCode = RecordText(rec, ClassCodeField);
        s.comment = RecordText(rec, CommentField);
        s.day = RecordNumber(rec, DateField);
        s.rounds = RecordNumber(rec, RoundsField);
        s.progress = RecordNumber(rec, ProgressField);
        s.pt = RecordNumber(rec, PositionTotalField);
        // A sign-in dated after `today` counts as 0 days away; -1 is kept for students without a
        // sign-in.
        s.daysAway = s.day > 0 ? std::max(0, today - s.day) : -1;
        // hasEnd matters here: without an end line the end point equals the script size, and a PT
        // of that size would otherwise count as finished.
        const bool finished = course.hasEnd && s.pt == course.endPoint;
        const bool fits = s.pt == 0 || s.pt == course.scriptSize || finished;
        if (s.pt != 0) {
            ++begun;
            if (fits) ++fitting;
        }
        // Tested before the other stages, because a PT that fits can still come with a Progress
        // outside this script, which has no place on the bar.
        if (!fits || s.progress < 0 || s.progress > course.scriptSize) {
            s.stage = Stage::OtherCourse;
        } else if (finished) {
            s.stage = Stage::Finished;
            s.section = int(course.sections.size()) - 1;
            s.fill = 1;
        } else if (s.progress == 0) {
            s.stage = Stage::NotStarted;
        } else {
            s.stage = Stage::InSection;
            const BarPlace place = placeOnBar(course, s.progress);
            s.section = place.section;
            s.fill = place.fill;
        }
        all.push_back(std::move(s));
    }
    // PT is the length of the script a student's last lesson ran (or its end
    // point): when no one's fits, the course given is not theirs, and every
    // bar would be drawn against the wrong sections.
    if (begun > 0 && fitting == 0)
        throw VxError("the course " + course.scriptName + " does not fit " + recordFile + ": its script is " +
                      std::to_string(course.scriptSize) + " bytes long and ends at " +
                      std::to_string(course.endPoint) + ", and " +
                      (begun == 1 ? std::string("the one student who began a lesson worked on a script of another length")
                                  : "none of the " + std::to_string(begun) +
                                        " students who began a lesson worked on a script of that length") +
                      "; give --course the folder of the course the students use");

    // Names and class codes in the order a teacher reads them: letters with
    // accents beside their plain letters, case ignored.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Codes that collate as equal, such as "a1" and "A1", are told apart by their bytes. Without
    // this tie-break the map would merge them into one class.
    const auto before = [&](const std::string& a, const std::string& b) {
        const int c = collator.compare(toQt(a), toQt(b));
        return c != 0 ? c < 0 : a < b;
    };
    std::map<std::string, std::vector<StudentLine>, decltype(before)> classes(before);
    // The class asked for must match byte for byte, case included, unlike the ordering. The lines
    // are moved out, so `all` is not to be read after this loop.
    for (StudentLine& s : all)
        if (!onlyClass || s.classCode == *onlyClass) classes[s.classCode].push_back(std::move(s));
    // Without a class asked for, an empty record file is no error and gives a report with no
    // pages.
    if (onlyClass && classes.empty())
        throw VxError(recordFile + " has no student in the class " + toQt(*onlyClass).toStdString());

    for (auto& [code, students] : classes) {
        ClassPage page;
        page.classCode = code;
        page.atSection.assign(course.sections.size(), 0);
        // Sort keys: one collation per student, not one per comparison.
        std::vector<std::pair<QCollatorSortKey, size_t>> keys;
        for (size_t i = 0; i < students.size(); ++i) keys.emplace_back(collator.sortKey(toQt(students[i].name)), i);
        // Sorts the keys with their indices while `students` stays in place, because the tie-break
        // reads names through those indices. Students with identical names keep their slot order.
        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            const int c = a.first.compare(b.first);
            return c != 0 ? c < 0 : students[a.second].name < students[b.second].name;
        });
        std::vector<StudentLine> sorted;
        for (const auto& k : keys) sorted.push_back(std::move(students[k.second]));
        students = std::move(sorted);
        // Each student adds to exactly one counter, so the three totals and atSection together add
        // up to the class size. Finished students carry the last section's index but are not
        // counted in it.
        for (const StudentLine& s : students) {
            if (s.stage == Stage::Finished) ++page.finished;
            if (s.stage == Stage::NotStarted) ++page.notStarted;
            if (s.stage == Stage::OtherCourse) ++page.otherCourse;
            if (s.stage == Stage::InSection) ++page.atSection[size_t(s.section)];
        }
        page.students = std::move(students);
        r.classes.push_back(std::move(page));
    }
    return r;
}

namespace {

std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string summaryText(const ClassPage& page) {
    std::string t = count(int(page.students.size()), "student", "students") + ", " +
                    std::to_string(page.finished) + " finished, " + std::to_string(page.notStarted) +
                    " not started";
    // Mentioned only when there are such students; those working in a section are left for the
    // reader to infer from the total.
    if (page.otherCourse > 0)
        t += ", " + std::to_string(page.otherCourse) + " with progress from another course";
    return t;
}

std::string courseText(const CourseOutline& course) {
    return course.title.empty() ? course.scriptName : course.title + " (" + course.scriptName + ")";
}

std::string dateText(qint32 day) {
    // The C locale gives English month names whatever the machine's own locale is, in keeping with
    // the report's English wording.
    return QLocale::c().toString(DateOfDayNumber(day), QStringLiteral("d MMM yyyy")).toStdString();
}

std::string lastSeenText(const StudentLine& s) {
    if (s.day <= 0) return "never signed in";
    // Also the answer for a sign-in dated after the report's day, since daysAway is held at 0 for
    // it.
    if (s.daysAway == 0) return "last sign-in today";
    return "last sign-in " + dateText(s.day);
}

std::string awayText(const StudentLine& s) {
    // Exactly AwayDays is not yet long: 7 days give an empty text, 8 give "not seen for 8 days".
    // The -1 of a student who never signed in gives an empty text too.
    return s.daysAway > AwayDays ? "not seen for " + std::to_string(s.daysAway) + " days" : std::string();
}

std::string roundsText(const StudentLine& s) { return count(s.rounds, "round", "rounds"); }

std::string stageText(const ClassReport& report, const StudentLine& s) {
    switch (s.stage) {
    case Stage::NotStarted:
        return "not started";
    case Stage::Finished:
        return "finished";
    case Stage::OtherCourse:
        return "progress recorded with another course";
    case Stage::InSection:
        break;
    }
    // Reached only for InSection, whose index placeOnBar has set; NotStarted and OtherCourse leave
    // the section at -1 and must return before this lookup.
    return "in " + report.course.sections[size_t(s.section)];
}

}  // namespace vx::report
