// vexum-records: the teacher's view of a school's record file.
//
//   vexum-records list FILE               one line per student slot, tab-separated
//   vexum-records csv FILE                the same as CSV for a spreadsheet
//   vexum-records show FILE SLOT          every field of one record
//   vexum-records comment FILE SLOT TEXT  a comment shown once at the next sign-in
//   vexum-records comment FILE --class CODE TEXT   the same for every student of a class
//                                         (TEXT --clear takes a waiting comment back)
//   vexum-records report FILE --course DIR ...     the class report (tools/class_report.h)
//
// Reading never blocks a student: list, csv and show open the file as plain
// readers. A comment is written under the writer's hold, waiting for it the
// way the program waits, for at most 30 seconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/record_file.h"
#include "core/record_store.h"
#include "core/text.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "tools/class_report.h"
#include "tools/record_snapshot.h"

namespace {

const int WaitLimitSeconds = 30;

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

// Record texts are single-byte; the terminal and the spreadsheet get UTF-8.
std::string out(const std::string& bytes) { return vx::toQt(bytes).toStdString(); }

std::string fromArgument(const char* arg) { return vx::fromQt(QString::fromLocal8Bit(arg)); }

int parseSlot(const std::string& text) {
    bool ok = false;
    int slot = QString::fromStdString(text).toInt(&ok);
    if (!ok) fail("'" + text + "' is not a slot number");
    return slot;
}

using Snapshot = vx::tool::RecordSnapshot;
Snapshot readFile(const std::string& path) { return vx::tool::readRecordSnapshot(path); }

std::vector<std::string> listRow(int slot, const std::string& rec) {
    const qint32 day = vx::RecordNumber(rec, vx::DateField);
    const qint32 progress = vx::RecordNumber(rec, vx::ProgressField);
    const qint32 total = vx::RecordNumber(rec, vx::PositionTotalField);
    const qint64 percent = total == 0 ? 0 : qint64(progress) * 100 / total;
    return {std::to_string(slot),
            out(vx::RecordText(rec, vx::ClassCodeField)),
            out(vx::RecordText(rec, vx::NameField)),
            day > 0 ? vx::DateOfDayNumber(day).toString("yyyy-MM-dd").toStdString() : std::string(),
            std::to_string(vx::RecordNumber(rec, vx::RoundsField)),
            std::to_string(percent),
            vx::RecordText(rec, vx::CommentField).empty() ? "no" : "yes"};
}

const std::vector<std::string> ListHeader{"Slot",         "Class code", "Name",           "Date last played",
                                          "Total rounds", "Progress %", "Comment waiting"};

void printTabbed(const std::vector<std::string>& row) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
    std::printf("%s\n", line.c_str());
}

std::string csvField(const std::string& v) {
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

void printCsv(const std::vector<std::string>& row) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "," : "") + csvField(row[i]);
    std::printf("%s\r\n", line.c_str());
}

int list(const std::string& path, bool csv) {
    Snapshot s = readFile(path);
    auto print = csv ? printCsv : printTabbed;
    print(ListHeader);
    for (int i = 0; i < s.studentCount; ++i) print(listRow(i, s.records[size_t(i)]));
    return 0;
}

void checkSlot(int slot, int count) {
    if (slot < 0 || slot >= count)
        fail("slot " + std::to_string(slot) + " is out of range: the file holds " + std::to_string(count) +
             (count == 1 ? " student" : " students") + (count ? " (slots 0 to " + std::to_string(count - 1) + ")" : ""));
}

int show(const std::string& path, int slot) {
    Snapshot s = readFile(path);
    checkSlot(slot, s.studentCount);
    const std::string& rec = s.records[size_t(slot)];
    for (int i = 0; i < vx::FieldCount; ++i) {
        const vx::FieldDef& d = vx::FieldTable[i];
        // Hold and WP name files by the file system's own bytes, not text.
        const bool path = i == vx::HoldField || i == vx::WPField;
        std::string value = vx::IsNumericType(d.Type) ? std::to_string(vx::RecordNumber(rec, i))
                            : path                   ? vx::RecordText(rec, i)
                                                     : out(vx::RecordText(rec, i));
        std::printf("%s\t%s\n", d.Name, value.c_str());
    }
    return 0;
}

// Who a comment is for: one slot, or every student of a class.
struct Recipients {
    bool wholeClass = false;
    int slot = -1;
    std::string classCode;  // single-byte
};

bool inClass(const std::string& rec, const std::string& code) {
    return vx::RecordText(rec, vx::ClassCodeField) == code;
}

int comment(const std::string& path, const Recipients& to, const std::string& text) {
    // Everything that can be refused is checked as a reader first, so a
    // refused request leaves the file exactly as it was.
    Snapshot s = readFile(path);
    const std::string noneInClass = path + " has no student in the class " + out(to.classCode);
    if (!to.wholeClass) checkSlot(to.slot, s.studentCount);
    if (to.wholeClass &&
        std::none_of(s.records.begin(), s.records.end(), [&](const std::string& r) { return inClass(r, to.classCode); }))
        fail(noneInClass);

    vx::RecordStore records;
    records.recordSize = s.recordSize;
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    vx::RecordWait wait;
    wait.refused = [&](const vx::OpenResult& attempt) {
        // A share without locks will not let go by waiting.
        if (attempt.locksUnsupported)
            fail(path + " cannot be written: its share does not support file locks: " + attempt.error);
        if (!told) {
            std::fprintf(stderr, "vexum-records: waiting for %s, which is in use...\n", path.c_str());
            told = true;
        }
        if (clock.elapsed() >= WaitLimitSeconds * 1000) vx::terminateApplication();
    };
    auto f = records.open(vx::systemStorage(), path, wait);
    if (!f->isOpen())
        fail("gave up after " + std::to_string(WaitLimitSeconds) + " seconds: " + path + " is still in use");
    // A whole class is written under this one hold, so no sign-in sees the
    // class half commented; who is in the class is read again under it.
    std::vector<int> targets{to.slot};
    if (to.wholeClass) {
        targets.clear();
        for (int slot = 0; slot < records.studentCount; ++slot) targets.push_back(slot);
    } else {
        checkSlot(to.slot, records.studentCount);
    }
    int given = 0;
    for (int slot : targets) {
        records.loadStudent(*f, slot);  // the waiting comment is not shown here: it stays as it is
        if (to.wholeClass && records.record().classCode != to.classCode) continue;
        if (WriteTeacherComment(*f, slot, text))
            std::fprintf(stderr, "vexum-records: the same comment was waiting for slot %d; sent again, it was cut to "
                                 "%d characters so that it counts as new\n",
                         slot, int(vx::FieldTable[vx::CommentField].Width) - 1);
        ++given;
    }
    CloseRecordFile(*f);
    if (given == 0) fail(noneInClass);
    if (to.wholeClass)
        std::printf("%s %d %s of the class %s\n", text.empty() ? "cleared the comment of" : "gave the comment to",
                    given, given == 1 ? "student" : "students", out(to.classCode).c_str());
    if (text.size() > size_t(vx::FieldTable[vx::CommentField].Width))
        std::fprintf(stderr, "vexum-records: the comment was cut to %d characters\n",
                     int(vx::FieldTable[vx::CommentField].Width));
    return 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: vexum-records list FILE\n"
                 "       vexum-records csv FILE\n"
                 "       vexum-records show FILE SLOT\n"
                 "       vexum-records comment FILE SLOT TEXT|--clear\n"
                 "       vexum-records comment FILE --class CODE TEXT|--clear\n"
                 "       vexum-records report FILE --course DIR [--class CODE] [--html OUT.html] [--pdf OUT.pdf]\n"
                 "                            [--paper A4|Letter]\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The report makes its own application: a PDF needs a GUI one.
    if (argc >= 2 && std::string(argv[1]) == "report")
        return vx::report::reportCommand(argc, argv, std::vector<std::string>(argv + 2, argv + argc));
    QCoreApplication app(argc, argv);
    std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() == 2 && (a[0] == "list" || a[0] == "csv")) return list(a[1], a[0] == "csv");
        if (a.size() == 3 && a[0] == "show") return show(a[1], parseSlot(a[2]));
        if (a.size() == 4 && a[0] == "comment" && a[2] != "--class")
            return comment(a[1], {false, parseSlot(a[2]), {}}, a[3] == "--clear" ? std::string() : fromArgument(argv[4]));
        if (a.size() == 5 && a[0] == "comment" && a[2] == "--class")
            return comment(a[1], {true, -1, fromArgument(argv[4])},
                           a[4] == "--clear" ? std::string() : fromArgument(argv[5]));
    } catch (const Failure& e) {
        std::fprintf(stderr, "vexum-records: %s\n", e.message.c_str());
        return 1;
    } catch (const vx::VxError& e) {
        std::fprintf(stderr, "vexum-records: %s\n", e.what());
        return 1;
    }
    usage();
    return 1;
}
