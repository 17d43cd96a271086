// How the lesson behaves over time: the CPU a step takes while it waits for
// the student, and how long a resumed lesson takes to replay to its place,
// on a small script and on the bundled course at its deepest step against a
// fresh start of the same lesson.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/course_file.h"
#include "platform/wait.h"
#include "support/student.h"
#include "support/workspace_screens.h"
#include "system/system_storage.h"
#include "ui/app/application.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/startup.h"
#include "ui/lesson/resume.h"

#include <sys/resource.h>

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
    vx::resetSession();
    vx::resetTerminating();
    vx::setRecordSaver(&noRecordFile);
    auto& s = vx::session();
    s.settings.ProgramDir = course.programDir();
    s.settings.ScriptBase = s.settings.ProgramDir + script.toStdString();
    s.settings.RecordDir = s.settings.ProgramDir + "TALORIN.TLN";
    vx::StudentRecord bench;
    bench.name = "BENCH";
    bench.classCode = "1";
    s.records.signIn(0, bench);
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
    TFileU f(vx::systemStorage(), course.programDir() + "replay.scr");
    while (!f.CursorEmpty() && f.CurrentLine() != "Direction number 100.") f.NextLine();
    f.NextLine();
    const qint32 progress = f.Position();
    for (auto _ : state) {
        TGameF* game = prepare(course, "replay");
        auto& s = vx::session();
        s.records.record().progress = progress;
        s.settings.Arguments = {"1"};  // answers the resume question at once
        QElapsedTimer timer;
        qint64 ns = 0;
        bool reached = false;
        onFirstWait(game, [&, game] {
            ns = timer.nsecsElapsed();
            reached = !vx::session().lesson.Replaying;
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

// The bundled course in a temporary folder, and the saved work of a student
// who left it at its deepest step, the sixth editing question: played once
// by the scripted student, who answers every screen up to there and exits.
struct BundledCourse {
    Course course;
    qint32 progress = 0;
    bool ready = false;

    // `wholeLesson`: on past the sixth question to the publishing menu and out.
    explicit BundledCourse(bool wholeLesson = false) {
        const QDir from(QStringLiteral(VEXUM_PROGRAM_DIR));
        for (const QString& name : from.entryList(QDir::Files))
            if (!name.startsWith("vexum") && name != "Game.ini") QFile::copy(from.filePath(name), course.dir.filePath(name));
        using namespace vxtest;
        vxtest::addWorkspaceScreens();
        const int petPage = QDir(course.dir.path()).entryList({"*.thm"}, QDir::Files, QDir::Name).indexOf("pet.thm") + 1;
        const std::string looks = "Luna has soft grey fur and bright green eyes.";
        const std::string plays = "Every evening Luna chases a piece of string around the kitchen.";
        const std::string sleeps = "At night she sleeps on my bed because it is warm.";
        Student student(120000);
        student.expect("InstructionBox", pressOk())
            .expect("InstructionBox", pressOk())
            .expect("InstructionBox", pressOk())
            .expect("TopicPicker", pickTopic(petPage))
            .expect("InputBox", typeAndOk("my cat Luna"))
            .expect("InputBox", typeAndOk("soft grey fur"))
            .expect("InputBox", typeAndOk("chases string"))
            .expect("InputBox", typeAndOk("sleeps on my bed"))
            .expect("InputBox", pressBoxDone())
            .expect("InstructionBox", pressOk())
            .expect("InputBox", typeAndOk("My cat Luna is the funniest pet in the world."))
            .expect("PreBox", pickItem("chases string"))
            .expect("InputBox", typeAndOk(QString::fromStdString(plays)))
            .expect("PreBox", pickItem("soft grey fur"))
            .expect("InputBox", typeAndOk(QString::fromStdString(looks)))
            .expect("PreBox", pickItem("sleeps on my bed"))
            .expect("InputBox", typeAndOk(QString::fromStdString(sleeps)))
            .expect("WritingNotepad", pickItem(looks))
            .expect("WritingNotepad", pickItem(sleeps))
            .expect("WritingNotepad", pickItem(plays))
            .expect("InputBox", finishSentence("that she purrs when I read."))
            .expect("InputBox", typeAndOk("Luna may be small, but she fills our home with fun."))
            .expect("InstructionBox", pressOk());
        for (int q = 1; q <= 5; ++q) student.expect("ParagraphNotepad", pressWorkspaceDone());
        student.expect("ParagraphNotepad", [this, wholeLesson](QWidget* screen) {
            progress = vx::session().records.record().progress;
            if (wholeLesson) pressWorkspaceDone()(screen);
            else exitGame()(screen);
        });
        if (wholeLesson) student.expect("PublishingMenu", exitGame());
        TGameF* game = prepare(course, "Paragraph");
        // BENCH_NO_SPELLING: without the spelling dictionary (about 1 MB of
        // the peak), to see what the rest of the lesson holds.
        if (qEnvironmentVariableIsSet("BENCH_NO_SPELLING")) vx::session().settings.SpellingWhileTyping = false;
        QPointer<TGameF> ref(game);
        game->LessonStart();
        delete ref.data();
        ready = student.failures().isEmpty() && student.answered() == (wholeLesson ? 30 : 29) && progress > 0;
        if (!ready)
            std::fprintf(stderr, "the bundled lesson did not reach its sixth editing question: %s\n",
                         qPrintable(student.failures().join("; ")));
    }
};

// Milliseconds from the lesson's start to its first wait for the student:
// the welcome box for a fresh start, the sixth editing question for a resume
// (the replay must have handed over by then).
double timeToFirstWait(const Course& course, qint32 progress, bool spelling, bool* handedOver) {
    TGameF* game = prepare(course, "Paragraph");
    auto& s = vx::session();
    s.settings.SoundOn = false;
    s.settings.SpellingWhileTyping = spelling;
    s.records.record().progress = progress;
    if (progress) s.settings.Arguments = {"1"};  // answers the resume question at once
    // The empty game window's first paint belongs to neither.
    vx::processPendingEvents();
    QElapsedTimer timer;
    qint64 ns = 0;
    onFirstWait(game, [&, game] {
        ns = timer.nsecsElapsed();
        *handedOver = !vx::session().lesson.Replaying;
        // Leaving writes nothing: the saved work stays for the next resume.
        vx::session().records.holdSaving();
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
    TApplication app(argc, argv);
    // The program's style and fonts, as its start-up sets them.
    vx::applyDesignedLook();
    // The peak memory of a process that plays the whole bundled lesson, as
    // the program would, in kilobytes; scripts/bench sets it beside the
    // standalone reference's.
    if (argc > 1 && std::strcmp(argv[1], "--peak-rss-of-a-whole-lesson") == 0) {
        BundledCourse lesson(true);
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        return lesson.ready ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
