// The class report of a full record file (1000 students, one course), as the
// teacher runs it: the whole command, process start included, against
// "vexum-records csv" of the same file (the plainest reading of every
// record). The HTML report should stay under 200 ms. The report's own work
// without the process (read, place, write the page) is measured beside it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "core/record_file.h"
#include "tools/class_report.h"

namespace {

struct FullFile {
    QTemporaryDir dir;
    QString path, html;
    FullFile() {
        path = dir.path() + "/CLASS.TLN";
        html = dir.path() + "/report.html";
        if (QProcess::execute(QStringLiteral(REPORT_SAMPLE), {path, QStringLiteral(VEXUM_PROGRAM_DIR), "1000"}) != 0)
            std::abort();
    }
};

FullFile& fullFile() {
    static FullFile f;
    return f;
}

void runTool(benchmark::State& state, const QStringList& args) {
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral(RECORDS_TOOL), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("vexum-records failed");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void BM_ReportHtmlCommand(benchmark::State& state) {
    const FullFile& f = fullFile();
    runTool(state, {"report", f.path, "--course", QStringLiteral(VEXUM_PROGRAM_DIR), "--html", f.html});
}
BENCHMARK(BM_ReportHtmlCommand)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CsvCommand(benchmark::State& state) { runTool(state, {"csv", fullFile().path}); }
BENCHMARK(BM_CsvCommand)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReportHtmlInProcess(benchmark::State& state) {
    const std::string path = fullFile().path.toStdString();
    size_t bytes = 0;
    for (auto _ : state) {
        const auto snapshot = vx::tool::readRecordSnapshot(path);
        const auto course = vx::report::readCourseOutline(VEXUM_PROGRAM_DIR);
        const auto report = vx::report::buildReport(path, snapshot, course, std::nullopt, vx::TodayDayNumber());
        bytes = vx::report::reportHtml(report).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["html_bytes"] = double(bytes);
}
BENCHMARK(BM_ReportHtmlInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
