// Start-up: from process start to the title screen painted (splash left
// out), against a bare Qt main window with an MDI area started the same way
// on the same machine in the same run. The title start should stay within
// 1.5 times the bare one. The time is taken when the probe reports its window
// painted; the process's whole life up to its end is shown beside it
// ("to_exit_ms"): a bare window's exit loads the font configuration that it
// never needed before, so that figure flatters the title screen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace {

QString probe;

void runProbe(benchmark::State& state, const char* mode) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    double toExit = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(probe, {QString::fromLatin1(mode), QStringLiteral(VEXUM_PROGRAM_DIR)});
        // The probe's one line of output: its window is painted.
        if (!p.waitForReadyRead(30000)) {
            state.SkipWithError("the start-up probe did not paint its window");
            break;
        }
        const double painted = double(clock.nsecsElapsed()) / 1e9;
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("the start-up probe did not finish");
            break;
        }
        toExit += double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(painted);
    }
    state.counters["to_exit_ms"] = benchmark::Counter(toExit * 1000, benchmark::Counter::kAvgIterations);
}

void BM_StartEmptyMdiWindow(benchmark::State& state) { runProbe(state, "empty"); }
void BM_StartTitleScreen(benchmark::State& state) { runProbe(state, "title"); }
// The bare window with one line of text: what showing any words at all costs
// on top of the bare window (the font configuration, the font list, a font).
void BM_StartTextWindow(benchmark::State& state) { runProbe(state, "text"); }

// The work happens in the child process: the times are its own, taken on the
// wall clock, not this process's CPU time.
BENCHMARK(BM_StartEmptyMdiWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_StartTitleScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_StartTextWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    probe = QCoreApplication::applicationDirPath() + "/bench_startup_probe";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
