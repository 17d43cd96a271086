// Start-up: from process start to the title screen painted (splash left
// out), against a bare Qt main window with an MDI area started the same way
// on the same machine in the same run. The title start should stay within
// 1.5 times the bare one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace {

QString probe;

void runProbe(benchmark::State& state, const char* mode) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(probe, {QString::fromLatin1(mode), QStringLiteral(VEXUM_PROGRAM_DIR)});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("the start-up probe did not finish");
            break;
        }
    }
}

void BM_StartEmptyMdiWindow(benchmark::State& state) { runProbe(state, "empty"); }
void BM_StartTitleScreen(benchmark::State& state) { runProbe(state, "title"); }

// The work happens in the child process: the iteration count must follow the
// wall clock, not this process's own CPU time.
BENCHMARK(BM_StartEmptyMdiWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StartTitleScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    probe = QCoreApplication::applicationDirPath() + "/bench_startup_probe";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
