// How the lesson behaves over time: the CPU a step takes while it waits for
// the student, and how long a resumed lesson takes to replay to its place,
// on a small script and on the bundled course at its deepest step against a
// fresh start of the same lesson.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/course_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/student.h"
#include "support/workspace_screens.h"
#include "system/system_storage.h"
#include "ui/app/application.h"
#include "ui/screens/messages.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/startup.h"
#include "ui/lesson/resume.h"
#include "ui/screens/spell_check.h"

#include "bench/bundled_course.h"

namespace {

using bench::BundledCourse;
using bench::Course;
using bench::prepare;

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
    TFileU f(vx::systemStorage(), course.programDir() + "replay.scr");
    while (!f.CursorEmpty() && f.CurrentLine() != "Direction number 100.") f.NextLine();
    f.NextLine();
    const qint32 progress = f.Position();
    for (auto _ : state) {
        TGameF* game = prepare(course, "replay");
        auto& s = vxtest::session();
        s.records.record().progress = progress;
        s.settings.Arguments = {"1"};  // answers the resume question at once
        QElapsedTimer timer;
        qint64 ns = 0;
        bool reached = false;
        onFirstWait(game, [&, game] {
            ns = timer.nsecsElapsed();
            reached = !vxtest::session().lesson.Replaying;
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

// Milliseconds from the lesson's start to its first wait for the student:
// the welcome box for a fresh start, the sixth editing question for a resume
// (the replay must have handed over by then).
double timeToFirstWait(const Course& course, qint32 progress, bool spelling, bool* handedOver) {
    TGameF* game = prepare(course, "Paragraph");
    auto& s = vxtest::session();
    s.settings.SoundOn = false;
    s.settings.SpellingWhileTyping = spelling;
    s.records.record().progress = progress;
    if (progress) s.settings.Arguments = {"1"};  // answers the resume question at once
    // The program starts one lesson a run, before any box has read the
    // spelling dictionary: whatever an earlier start read goes first, so
    // that a start pays for the dictionary only where it reads it itself.
    vx::spellChecker().configure(QString(), QString());
    // The empty game window's first paint belongs to neither.
    vx::processPendingEvents();
    QElapsedTimer timer;
    qint64 ns = 0;
    onFirstWait(game, [&, game] {
        ns = timer.nsecsElapsed();
        *handedOver = !vxtest::session().lesson.Replaying;
        // Leaving writes nothing: the saved work stays for the next resume.
        vxtest::session().records.holdSaving();
        QTimer::singleShot(0, game, [game] { game->close(); });
    });
    timer.start();
    QPointer<TGameF> ref(game);
    game->LessonStart();
    delete ref.data();
    vx::processPendingEvents();
    return double(ns) / 1e6;
}

// Fresh starts and resumes of the bundled lesson, interleaved; the time is
// the resume's, the counters its ratio to the fresh start (medians). With
// the argument 1 the spell check is on, as it is by default: its dictionary
// is read when a box first needs it, so a start pays for it only where its
// first wait shows an input box.
void BM_ResumeAtDeepestStepOfBundledCourse(benchmark::State& state) {
    static BundledCourse bundled;
    if (!bundled.ready) {
        state.SkipWithError("the bundled lesson could not be prepared");
        return;
    }
    std::vector<double> fresh, resumed;
    for (auto _ : state) {
        bool handedOver = false;
        const bool spelling = state.range(0) != 0;
        fresh.push_back(timeToFirstWait(bundled.course, 0, spelling, &handedOver));
        resumed.push_back(timeToFirstWait(bundled.course, bundled.progress, spelling, &handedOver));
        if (!handedOver) {
            state.SkipWithError("the replay did not hand over at the sixth editing question");
            break;
        }
        state.SetIterationTime(resumed.back() / 1000);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["fresh_ms"] = median(fresh);
    state.counters["resume_ms"] = median(resumed);
    state.counters["resume_per_fresh"] = median(fresh) > 0 ? median(resumed) / median(fresh) : 0.0;
}
BENCHMARK(BM_ResumeAtDeepestStepOfBundledCourse)->Arg(0)->Arg(1)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv, [] { return vx::programTitle(vxtest::session()); });
    // The program's style and fonts, as its start-up sets them.
    vx::applyDesignedLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
