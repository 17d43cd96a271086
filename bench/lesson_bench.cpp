// How the lesson behaves over time: the CPU a step takes while it waits for
// the student, and how long a resumed lesson takes to replay to its place.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>

#include "app/application.h"
#include "app/game.h"
#include "app/state.h"
#include "platform/wait.h"
#include "script/fileu.h"
#include "script/resume.h"

namespace {

void noRecordFile() {}

struct Course {
    QTemporaryDir dir;
    std::string programDir() const { return dir.path().toStdString() + "/"; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.path() + "/" + name);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
};

// A fresh student in a fresh game window, about to start `script`.
TGameF* prepare(const Course& course, const QString& script) {
    vx::resetState();
    vx::resetTerminating();
    vx::setRecordSaver(&noRecordFile);
    auto& s = vx::state();
    s.ProgramDir = course.programDir();
    s.ScriptBase = s.ProgramDir + script.toStdString();
    s.RecordDir = s.ProgramDir + "TALORIN.TLN";
    s.FieldText.assign(vx::FieldCount, std::string());
    s.FieldValue.assign(vx::FieldCount, 0);
    s.FieldText[vx::NameField] = "BENCH";
    s.FieldText[vx::ClassCodeField] = "1";
    s.CurrentStudent = 0;
    auto* game = new TGameF;
    // As the start-up does: closing the game window ends the program.
    game->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(game, &QObject::destroyed, [] { vx::terminateApplication(); });
    game->show();
    return game;
}

// Calls `f` once, the first time the event loop is about to sleep: the
// lesson then waits for the student.
void onFirstWait(QObject* context, std::function<void()> f) {
    auto fired = std::make_shared<bool>(false);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, context,
                     [fired, f] {
                         if (*fired) return;
                         *fired = true;
                         f();
                     });
}

void BM_CpuWhileAStepWaits(benchmark::State& state) {
    Course course;
    course.write("wait.scr", "//title\r\nWaiting\r\n//sections\r\nWork\r\n\r\n//Work\r\nPress OK.\r\n?Help.\r\n");
    const int waitMs = int(state.range(0));
    for (auto _ : state) {
        TGameF* game = prepare(course, "wait");
        std::clock_t cpuStart = 0, cpuEnd = 0;
        QElapsedTimer wall;
        qint64 wallMs = 0;
        onFirstWait(game, [&] {
            cpuStart = std::clock();
            wall.start();
            QTimer::singleShot(waitMs, Qt::PreciseTimer, game, [&, game] {
                cpuEnd = std::clock();
                wallMs = wall.elapsed();
                game->close();
            });
        });
        QPointer<TGameF> ref(game);
        game->LessonStart();
        delete ref.data();
        const double cpuMs = double(cpuEnd - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        state.SetIterationTime(double(wallMs) / 1000.0);
        state.counters["cpu_ms"] = cpuMs;
        state.counters["cpu_percent_of_one_core"] = wallMs > 0 ? 100.0 * cpuMs / double(wallMs) : 0.0;
    }
}
BENCHMARK(BM_CpuWhileAStepWaits)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReplayTo100thStep(benchmark::State& state) {
    Course course;
    QByteArray script = "//title\r\nReplay\r\n//sections\r\nWork\r\n\r\n//Work\r\n";
    for (int i = 1; i <= 100; ++i) script += "Direction number " + QByteArray::number(i) + ".\r\n?Help.\r\n";
    course.write("replay.scr", script);
    course.write("BENCH1.HLD", "\r\n\r\n\r\n");
    // Progress: just after the last direction line, so the replay hands over
    // on reading it.
    TFileU f(course.programDir() + "replay.scr");
    while (!f.CursorEmpty() && f.CurrentLine() != "Direction number 100.") f.NextLine();
    f.NextLine();
    const qint32 progress = f.Position();
    for (auto _ : state) {
        TGameF* game = prepare(course, "replay");
        auto& s = vx::state();
        s.FieldValue[vx::ProgressField] = progress;
        s.Arguments = {"1"};  // answers the resume question at once
        QElapsedTimer timer;
        qint64 ns = 0;
        bool reached = false;
        onFirstWait(game, [&, game] {
            ns = timer.nsecsElapsed();
            reached = !vx::state().Replaying;
            QTimer::singleShot(0, game, [game] { game->close(); });
        });
        timer.start();
        QPointer<TGameF> ref(game);
        game->LessonStart();
        delete ref.data();
        if (!reached) state.SkipWithError("the replay did not hand over at the last step");
        state.SetIterationTime(double(ns) / 1e9);
    }
}
BENCHMARK(BM_ReplayTo100thStep)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
