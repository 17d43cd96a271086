// "vexum-records report": reads the record file as a plain reader (a class
// signed in is never kept waiting), reads the course, and writes the report
// only once everything is known, each file through a temporary file renamed
// into place: a refused report writes nothing.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "core/error.h"
#include "core/record_file.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "system/system_storage.h"
#include "tools/class_report.h"

namespace vx::report {

namespace {

// Turns the words after "report" into an HTML page, a PDF or both. reportCommand fills Options
// first and creates the Qt application only then, since its kind depends on whether a PDF is asked
// for. The snapshot, the course outline and the report are built in turn, the outputs pass
// checkOutput, and both documents are rendered in memory before write stores the first. With
// neither output named, the HTML goes to standard output. A VxError from these steps ends in a
// message and exit code 1.
struct Options {
    std::string recordFile, courseDir;
    std::optional<std::string> onlyClass;  // single-byte
    std::string html, pdf;
    Paper paper = Paper::A4;
};

// Output paths are checked before anything is written: both must be
// writable, and neither may be the record file itself.
void checkOutput(const std::string& out, const std::string& recordFile) {
    const QFileInfo target(QString::fromLocal8Bit(out.c_str()));
    const QFileInfo records(QString::fromLocal8Bit(recordFile.c_str()));
    // Canonical paths resolve links and relative parts, so another spelling of the record file is
    // caught too. They are empty for a missing file, hence the two exists() tests: without them
    // two missing files would compare equal.
    if (target.exists() && records.exists() && target.canonicalFilePath() == records.canonicalFilePath())
        throw VxError("will not write the report over the record file " + recordFile);
    if (target.isDir()) throw VxError("cannot write " + out + ": it is a folder");
    // absolutePath() is the folder holding the target, so a bare file name is checked against the
    // current directory.
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir()) throw VxError("cannot write " + out + ": the folder " + folder.filePath().toStdString() + " does not exist");
    if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        throw VxError("cannot write " + out + ": permission denied");
}

void write(const std::string& out, const std::string& bytes) {
    systemStorage().replaceWhole(pathBytes(QString::fromLocal8Bit(out.c_str())), QByteArray(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

int reportCommand(int argc, char** argv, const std::vector<std::string>& args) {
    Options o;
    std::string problem;
    // The first problem ends the loop, so the message names the earliest bad word.
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--course" || a == "--class" || a == "--html" || a == "--pdf" || a == "--paper") {
            if (!hasValue) {
                problem = a + " needs a value";
                break;
            }
            // Steps past the value so that the loop does not read it as the record file; an option
            // given twice keeps its last value.
            const std::string& v = args[++i];
            if (a == "--course") o.courseDir = v;
            // Brought from the terminal's encoding to the records' single-byte text.
            if (a == "--class") o.onlyClass = fromQt(QString::fromLocal8Bit(v.c_str()));
            if (a == "--html") o.html = v;
            if (a == "--pdf") o.pdf = v;
            if (a == "--paper") {
                const QString p = QString::fromStdString(v).toLower();
                if (p == "a4") o.paper = Paper::A4;
                else if (p == "letter") o.paper = Paper::Letter;
                else problem = "--paper is A4 or Letter, not " + v;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            problem = "unknown option " + a;
        } else if (o.recordFile.empty()) {
            o.recordFile = a;
        } else {
            problem = "one record file only ('" + a + "' is a second)";
        }
    }
    if (problem.empty() && o.recordFile.empty()) problem = "the record file is missing";
    if (problem.empty() && o.courseDir.empty()) problem = "--course DIR is needed: the bars are drawn by its sections";
    if (!problem.empty()) {
        std::fprintf(stderr,
                     "vexum-records: %s\nusage: vexum-records report FILE --course DIR [--class CODE] "
                     "[--html OUT.html] [--pdf OUT.pdf] [--paper A4|Letter]\n",
                     problem.c_str());
        return 1;
    }

    // Painting a PDF needs fonts, and so a GUI application; a teacher's
    // tool must not need a display for it.
    std::unique_ptr<QCoreApplication> app;
    if (!o.pdf.empty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps a reference to argc, so this parameter must outlive app; as a local of the same
        // function, app is destroyed first.
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    try {
        const tool::RecordSnapshot snapshot = tool::readRecordSnapshot(o.recordFile);
        const CourseOutline course = readCourseOutline(o.courseDir);
        const ClassReport report = buildReport(o.recordFile, snapshot, course, o.onlyClass, TodayDayNumber());
        if (!o.html.empty()) checkOutput(o.html, o.recordFile);
        if (!o.pdf.empty()) checkOutput(o.pdf, o.recordFile);
        // Compared as absolute paths, not canonical ones, because neither file need exist yet.
        if (!o.html.empty() && !o.pdf.empty() &&
            QFileInfo(QString::fromLocal8Bit(o.html.c_str())).absoluteFilePath() ==
                QFileInfo(QString::fromLocal8Bit(o.pdf.c_str())).absoluteFilePath())
            throw VxError("--html and --pdf name the same file, " + o.html);
        // HTML is needed when it has its own file or when no PDF is asked for; --pdf alone skips
        // it.
        const std::string html = o.pdf.empty() || !o.html.empty() ? reportHtml(report) : std::string();
        const PdfResult pdf = o.pdf.empty() ? PdfResult{} : reportPdf(report, o.paper);
        if (o.html.empty() && o.pdf.empty()) std::fwrite(html.data(), 1, html.size(), stdout);
        if (!o.html.empty()) write(o.html, html);
        if (!o.pdf.empty()) write(o.pdf, pdf.bytes);
    } catch (const VxError& e) {
        std::fprintf(stderr, "vexum-records: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace vx::report
