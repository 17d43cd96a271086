/*
 * Sets up a lesson run in a temporary folder and plays the bundled course through a scripted
 * student. The constructor fills the folder, queues the student's answers, has prepare build a
 * session and game window around that folder, then runs the lesson. The queued answers and the
 * lesson meet only through the screens that open, so the queue must be complete before the lesson
 * starts. The progress noted on the way and the student's tally decide whether the result is
 * usable.
 */
#include "bench/bundled_course.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <cstdio>

#include "platform/wait.h"
#include "support/session.h"
#include "support/student.h"
#include "support/workspace_screens.h"
#include "ui/app/application.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"

namespace bench {

// Replaces a file of the same name; if it can't be opened, nothing is written and nothing
// reported.
void Course::write(const QString& name, const QByteArray& bytes) const {
    QFile f(dir.path() + "/" + name);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The session is shared, so each call discards the state of the run before. The window deletes
// itself on close: a caller must hold it through a QPointer once the lesson runs.
TGameF* prepare(const Course& course, const QString& script) {
    vxtest::resetSession();
    // Destroying an earlier game window asked the program to terminate; that request must be
    // cleared before another lesson can run.
    vx::resetTerminating();
    auto& s = vxtest::session();
    s.saveRecord = [] {};  // no record file
    s.settings.ProgramDir = course.programDir();
    // programDir ends in a slash, so the script name is appended directly, without an extension.
    s.settings.ScriptBase = s.settings.ProgramDir + script.toStdString();
    s.settings.RecordDir = s.settings.ProgramDir + "TALORIN.TLN";
    vx::StudentRecord record;
    record.name = "BENCH";
    record.classCode = "1";
    s.records.signIn(0, record);
    auto* game = new TGameF(s);
    // As the start-up does: closing the game window ends the program.
    game->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(game, &QObject::destroyed, [] { vx::terminateApplication(); });
    game->show();
    return game;
}

BundledCourse::BundledCourse(bool wholeLesson) {
    // The folder listings are the harness's own: gone before the lesson
    // starts, so that the peak holds none of them.
    int petPage = 0;
    {
        const QDir from(QStringLiteral(VEXUM_PROGRAM_DIR));
        for (const QString& name : from.entryList(QDir::Files))
            if (!name.startsWith("vexum") && name != "Game.ini")
                QFile::copy(from.filePath(name), course.dir.filePath(name));
        // Filtered here: QDir's wildcards would load the regular expression
        // library, which the lesson itself never loads.
        QStringList topics;
        for (const QString& name : QDir(course.dir.path()).entryList(QDir::Files, QDir::Name))
            if (name.endsWith(".thm")) topics << name;
        // Turns the zero-based index into a page counted from 1: third in the sorted list gives 2
        // + 1 = 3, and a missing topic gives -1 + 1 = 0.
        petPage = int(topics.indexOf("pet.thm")) + 1;
    }
    using namespace vxtest;
    vxtest::addWorkspaceScreens();
    const std::string looks = "Luna has soft grey fur and bright green eyes.";
    const std::string plays = "Every evening Luna chases a piece of string around the kitchen.";
    const std::string sleeps = "At night she sleeps on my bed because it is warm.";
    Student student(120000);
    // Answers are matched to screens in this order. The sentences picked in the notepad must be
    // the very strings typed earlier, hence the shared constants.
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
        // Read before the screen is answered, so both modes keep the position of the sixth
        // question.
        progress = vxtest::session().records.record().progress;
        if (wholeLesson) pressWorkspaceDone()(screen);
        else exitGame()(screen);
    });
    if (wholeLesson) student.expect("PublishingMenu", exitGame());
    TGameF* game = prepare(course, "Paragraph");
    // BENCH_NO_SPELLING: without the spelling dictionary (about 1 MB of
    // the peak), to see what the rest of the lesson holds.
    if (qEnvironmentVariableIsSet("BENCH_NO_SPELLING")) vxtest::session().settings.SpellingWhileTyping = false;
    // Closing may already have deleted the window; the pointer is then null and the delete does
    // nothing.
    QPointer<TGameF> ref(game);
    game->LessonStart();
    delete ref.data();
    // The queue holds 23 answers up to the editing, then 5 + 1 editing questions, making 29; the
    // publishing menu makes 30.
    ready = student.failures().isEmpty() && student.answered() == (wholeLesson ? 30 : 29) && progress > 0;
    if (!ready)
        std::fprintf(stderr, "the bundled lesson did not reach its sixth editing question: %s\n",
                     qPrintable(student.failures().join("; ")));
}

}  // namespace bench
