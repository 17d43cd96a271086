// Lessons run by the real interpreter in a real game window on small courses,
// answered by the scripted student.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "core/course_file.h"
#include "core/hold_file.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/wave_player.h"
#include "ui/lesson/interpreter.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/resume.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/spell_check.h"
#include "ui/screens/topic_picker.h"

namespace {

using vxtest::Student;

class Lesson : public ::testing::Test {
protected:
    void SetUp() override {
        sounds.clear();
        vx::WavePlayer::setObserver([this](const QString& path) { sounds << QFileInfo(path).fileName(); });
        for (const char* f : {"cats.thm", "dogs.thm"}) copyFixture(f);
    }

    void TearDown() override { vx::WavePlayer::setObserver(nullptr); }

    void copyFixture(const QString& name) { signedIn.copyFixtures("lesson", {name}); }

    // Runs the lesson of `script` in a fresh game window until it closes;
    // the script is the fixture of that name unless the test wrote its own.
    void run(const QString& script) {
        if (!QFile::exists(dirs.programDir() + script + ".scr")) copyFixture(script + ".scr");
        signedIn.useScript(script);
        signedIn.runLesson();
    }

    std::string holdPath() const { return signedIn.holdPath().toStdString(); }
    // A first lesson on the cats topic, left at its last direction line.
    void leaveAtTheLastWords();
    // The section labels as the game window shows them: text and size.
    QStringList sectionLabels() const {
        QStringList shown;
        for (QLabel* label : {game->SectionsL1, game->SectionsL2})
            shown << QString("%1 %2x%3").arg(label->text()).arg(label->width()).arg(label->height());
        return shown;
    }
    QStringList lastWordsSections;
    std::string caption() const {
        InstructionBox* box = vxtest::screens().InstructionBox;
        return box ? vx::fromQt(vx::boxCaption(box)) : std::string();
    }

    vxtest::SignedInStudent signedIn;
    vxtest::TestDirs& dirs = signedIn.dirs;
    QPointer<TGameF>& game = signedIn.game;
    int& recordSaves = signedIn.recordSaves;
    QStringList sounds;
};

// The instruction box shows `text` (its first displayed line).
vxtest::Action instructionShows(const std::string& text, vxtest::Action then) {
    return vxtest::checkThen(
        [text] {
            InstructionBox* box = vxtest::screens().InstructionBox;
            ASSERT_TRUE(box);
            EXPECT_EQ(vx::boxText(box), text);
        },
        std::move(then));
}

void Lesson::leaveAtTheLastWords() {
    Student first;
    first.expect("InstructionBox", vxtest::pressOk())
        .expect("TopicPicker", vxtest::pickTopic(1))
        .expect("InputBox", vxtest::typeAndOk("they purr"))
        .expect("InputBox", vxtest::typeAndOk("to nap"), "complete")
        .expect("InstructionBox", instructionShows("Last words.", vxtest::checkThen([this] {
                                                       lastWordsSections = sectionLabels();
                                                   }, vxtest::exitGame())));
    run("topic");
    first.verify();
}

TEST_F(Lesson, DirectionLineThenPublishingPhase) {
    Student student;
    student
        .expect("InstructionBox", instructionShows("Read this first.", vxtest::checkThen([&] {
                                                       EXPECT_EQ(game->windowTitle(), "Fixture Lesson");
                                                       EXPECT_EQ(vxtest::session().lesson.StepHelp,
                                                                 "Help for the first direction.");
                                                       EXPECT_EQ(caption(), "Intro");
                                                       EXPECT_EQ(game->sectionText(), "Intro    Work");
                                                   }, vxtest::pressOk())))
        .expect("PublishingMenu", vxtest::checkThen([] {
                    EXPECT_TRUE(vxtest::screens().DraftBox);
                }, vxtest::exitGame()));
    run("basic");
    student.verify();
    // Leaving at the publishing phase saves the record and the hold file.
    EXPECT_EQ(recordSaves, 1);
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), QByteArray("\r\n\r\n\r\n"));
    EXPECT_EQ(vxtest::session().records.record().holdFile, holdPath());
}

TEST_F(Lesson, AFailedSaveIsReportedAndKeepsTheOldWork) {
    {
        QFile old(QString::fromStdString(holdPath()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier.thm\r\n\r\n\r\n");
    }
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Commit ? 28 : 0; });
    Student student;
    student.expect("InstructionBox", vxtest::exitGame())
        .expect("Message", [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->text().startsWith("Unable to write to ")) << box->text().toStdString();
            EXPECT_TRUE(box->text().endsWith("Your work could not be saved.")) << box->text().toStdString();
            box->done(0);
        });
    run("basic");
    vx::setWriteFaultInjector(nullptr);
    student.verify();
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), QByteArray("earlier.thm\r\n\r\n\r\n"));
    // The record is not moved on past the work the hold file holds.
    EXPECT_EQ(recordSaves, 0);
}

// Ended after sign-in but before the lesson rebuilt the saved work (a
// question still open before the lesson starts): the hold file is the
// student's work and stays; the record, whose Progress has not moved, is
// written.
TEST_F(Lesson, EndedBeforeTheLessonRebuiltTheWorkKeepsTheHoldFile) {
    const QByteArray work = "dogs.thm\r\nthey bark\r\nDogs are good pets.\r\nguard the house\r\n1\r\n\r\n";
    {
        QFile f(QString::fromStdString(holdPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(work);
    }
    vxtest::session().records.record().progress = 400;
    vx::saveProgress(vxtest::session());
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), work);
    EXPECT_EQ(recordSaves, 1);
}

TEST_F(Lesson, IntroShowsTheAppleAndPlaysNoSound) {
    Student student;
    student
        .expect("InstructionBox", vxtest::checkThen([&] {
                    EXPECT_EQ(game->rewardPicture(), "APPLE");
                    EXPECT_EQ(game->Label2->text(), "A healthy start.");
                    EXPECT_TRUE(sounds.isEmpty()) << sounds.join(",").toStdString();
                }, vxtest::pressOk()))
        .expect("PublishingMenu", vxtest::exitGame());
    run("basic");
    student.verify();
    // Only the publishing phase's star sound.
    EXPECT_EQ(sounds, QStringList{"VXSTAR.WAV"});
}

TEST_F(Lesson, SoundsFollowTheSoundSwitch) {
    struct Case {
        const char* name;
        bool soundOn;
        QStringList expected;
    } cases[] = {
        {"on", true, {"VXNEXT.WAV", "VXSTAR.WAV"}},
        {"off", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        vxtest::session().settings.SoundOn = c.soundOn;
        vxtest::session().records.record().progress = 0;
        vxtest::session().lesson.ReviewScriptPos = vx::SavedCursor();
        Student student;
        // review.scr: Intro (no sound), Editing (a sound), then the phase.
        student.expect("InstructionBox", vxtest::pressOk())
            .expect("InstructionBox", vxtest::pressOk())
            .expect("PublishingMenu", vxtest::exitGame());
        run("review");
        student.verify();
        EXPECT_EQ(sounds, c.expected);
    }
}

TEST_F(Lesson, UnlistedSectionOpensPublishingAndReviewGoesBack) {
    struct Case {
        const char* name;
        vxtest::Action review;
    } cases[] = {
        {"the game window's Review", vxtest::pressReview()},
        {"the publishing menu's Review", [](QWidget*) {
             PublishingMenuWindow* menu = vxtest::screens().PublishingMenu;
             ASSERT_TRUE(menu);
             QTest::mouseClick(menu->ReviewB, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::session().records.record().progress = 0;
        vxtest::session().lesson.ReviewScriptPos = vx::SavedCursor();
        Student student;
        student.expect("InstructionBox", instructionShows("First words.", vxtest::pressOk()))
            .expect("InstructionBox", instructionShows("Look at your work.", vxtest::checkThen([&] {
                                                           EXPECT_TRUE(game->ReviewB->isEnabled());
                                                           EXPECT_EQ(caption(), "Editing");
                                                       }, vxtest::pressOk())))
            .expect("PublishingMenu", vxtest::checkThen([] {
                        // The line after the unlisted section was never shown.
                        EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox), "Look at your work.");
                    }, c.review))
            .expect("InstructionBox", instructionShows("Look at your work.", vxtest::pressOk()))
            .expect("PublishingMenu", vxtest::exitGame());
        run("review");
        student.verify();
    }
}

TEST_F(Lesson, NewTopicStartsTheScriptAgain) {
    Student student;
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("TopicPicker", vxtest::pickTopic(2))
        .expect("InputBox", vxtest::typeAndOk("they bark"))
        .expect("InputBox", vxtest::typeAndOk("to run"), "complete")
        .expect("InstructionBox", vxtest::pressOk())
        .expect("PublishingMenu", [](QWidget*) { vx::Interpreter(vxtest::session()).beginNewTopic(); }, "New Topic")
        .expect("InstructionBox", instructionShows("Welcome.", vxtest::checkThen([] {
                                                       EXPECT_FALSE(vxtest::session().lesson.TopicFile);
                                                       EXPECT_TRUE(vxtest::screens().PublishingMenu.isNull());
                                                   }, vxtest::pressOk())))
        .expect("TopicPicker", vxtest::exitGame());
    run("topic");
    student.verify();
    EXPECT_EQ(vxtest::session().lesson.Response, "they bark");
}

// Course files as an editor on Linux writes them, with line feeds alone.
TEST_F(Lesson, ACourseWithLineFeedsAloneRunsAsWithCrLf) {
    for (const char* name : {"topic.scr", "cats.thm", "dogs.thm"}) {
        QByteArray bytes = vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/lesson/" + name);
        ASSERT_TRUE(bytes.contains("\r\n")) << name;
        bytes.replace("\r\n", "\n");
        dirs.writeProgramFile(name, bytes);
    }
    Student student;
    student.expect("InstructionBox", instructionShows("Welcome.", vxtest::pressOk()))
        .expect("TopicPicker", vxtest::checkThen([] {
                    TopicPickerDialog* picker = vxtest::screens().TopicPicker;
                    ASSERT_TRUE(picker);
                    ASSERT_EQ(picker->pageCount(), 2);
                    EXPECT_EQ(picker->page(0).topicText, "Cats are the topic.");
                    EXPECT_EQ(picker->page(1).topicText, "Dogs are the topic.");
                    EXPECT_EQ(picker->page(1).helpLine, "Help on dogs.");
                }, vxtest::pickTopic(2)))
        .expect("InputBox", vxtest::typeAndOk("they bark"))
        .expect("InputBox", vxtest::typeAndOk("to run"), "complete")
        .expect("InstructionBox", instructionShows("Last words.", vxtest::pressOk()))
        .expect("PublishingMenu", vxtest::exitGame());
    run("topic");
    student.verify();
    EXPECT_EQ(vxtest::session().lesson.Response, "they bark");
}

// --- resume ---

TEST_F(Lesson, ResumeDuringAnInputStepStartsThatSectionAgain) {
    {
        Student first;
        first.expect("InstructionBox", vxtest::pressOk())
            .expect("TopicPicker", vxtest::pickTopic(2))
            .expect("InputBox", vxtest::typeAndOk("they bark"))
            .expect("InputBox", vxtest::exitGame(), "leave while completing");
        run("topic");
        first.verify();
    }
    auto& s = vxtest::session();
    const qint32 left = s.records.record().progress;
    // Progress went back to just after the "//Writing" section line.
    TFileU script(vx::systemStorage(), s.settings.ScriptBase + ".scr");
    while (!script.CursorEmpty() && script.CurrentLine() != "//Writing") script.NextLine();
    script.NextLine();
    EXPECT_EQ(left, script.Position());
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), QByteArray("dogs.thm\r\nthey bark\r\n\r\n"));

    // The next start: same student, fresh windows and interpreter state.
    s.lesson.Response.clear();
    s.lesson.TopicFileName.clear();
    s.lesson.TopicFile.reset();
    sounds.clear();
    Student second;
    second.expect("ResumeBox", vxtest::pressOk())
        .expect("InputBox", vxtest::checkThen([&] {
                    EXPECT_FALSE(s.lesson.Replaying);
                    EXPECT_TRUE(vxtest::screens().ResumeBox.isNull());
                    EXPECT_EQ(s.lesson.TopicFileName, "dogs.thm");
                    EXPECT_EQ(s.lesson.Response, "they bark");
                    EXPECT_EQ(caption(), "Writing");
                    EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox), "Complete this sentence about dogs.");
                    // The section line itself is worked through again, sound included.
                    EXPECT_EQ(sounds, QStringList{"VXNEXT.WAV"});
                    EXPECT_TRUE(game->TopicB->isEnabled());
                }, vxtest::exitGame()));
    run("topic");
    second.verify();
}

TEST_F(Lesson, ResumeDuringADirectionLineShowsThatLineAgain) {
    struct Case {
        const char* name;
        bool commandLine;  // started with an argument: the question answers itself
    } cases[] = {{"OK pressed", false}, {"command line", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = vxtest::session();
        s.records.record().progress = 0;
        s.settings.Arguments.clear();
        leaveAtTheLastWords();
        s.lesson.Response.clear();
        s.lesson.TopicFileName.clear();
        if (c.commandLine) s.settings.Arguments = {"1"};
        Student second;
        if (!c.commandLine) second.expect("ResumeBox", vxtest::pressOk());
        second
            .expect("InstructionBox", instructionShows("Last words.", vxtest::checkThen([&] {
                                                           EXPECT_FALSE(s.lesson.Replaying);
                                                           EXPECT_TRUE(vxtest::screens().ResumeBox.isNull());
                                                           EXPECT_EQ(s.lesson.Response, "they purr");
                                                           EXPECT_EQ(s.lesson.TopicFileName, "cats.thm");
                                                           EXPECT_EQ(s.lesson.StepHelp, "Help last.");
                                                           EXPECT_EQ(sectionLabels(), lastWordsSections);
                                                       }, vxtest::pressOk())))
            .expect("PublishingMenu", vxtest::exitGame());
        run("topic");
        second.verify();
    }
}

// The screens a replay opens and fills on its way are not painted; they show
// once it has handed over, as they stand then.
TEST_F(Lesson, AReplayPaintsNoScreenUntilItHandsOver) {
    auto& s = vxtest::session();
    leaveAtTheLastWords();
    s.lesson.Response.clear();
    s.lesson.TopicFileName.clear();
    s.settings.Arguments = {"1"};
    // Paints of the game window and its screens, while replaying and after.
    struct PaintCounter : QObject {
        int whileReplaying = 0, instructionBoxAfter = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
            auto* w = static_cast<QWidget*>(o);
            if (!vxtest::screens().GameF || w->window() != vxtest::screens().GameF.data()) return false;
            if (vxtest::session().lesson.Replaying) ++whileReplaying;
            else if (vxtest::screens().InstructionBox && vxtest::screens().InstructionBox->isAncestorOf(w))
                ++instructionBoxAfter;
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    Student second;
    second.expect("InstructionBox", instructionShows("Last words.", vxtest::checkThen([&] {
                                                         EXPECT_FALSE(s.lesson.Replaying);
                                                         // The student answers once the program is idle,
                                                         // its paints done.
                                                         EXPECT_GT(paints.instructionBoxAfter, 0)
                                                             << "the instruction box was not painted after the replay";
                                                     }, vxtest::pressOk())))
        .expect("PublishingMenu", vxtest::exitGame());
    run("topic");
    second.verify();
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(paints.whileReplaying, 0);
}

// A replay that passes a publishing phase on its way (an unlisted section,
// then more lines) stops there for the student, who must see the screens the
// replay otherwise keeps off screen; past it the replay goes on unseen.
TEST_F(Lesson, APublishingPhaseOnTheReplaysWayIsShownToTheStudent) {
    auto& s = vxtest::session();
    const auto instructionOk = [](QWidget*) {
        QWidget* ok = vx::okButton(vxtest::screens().InstructionBox);
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    };
    Student first;
    first.expect("InstructionBox", instructionShows("First words.", vxtest::pressOk()))
        .expect("InstructionBox", instructionShows("Look at your work.", vxtest::pressOk()))
        .expect("PublishingMenu", instructionOk, "OK in the publishing phase")
        .expect("InstructionBox", instructionShows("Never shown.", vxtest::exitGame()));
    run("review");
    first.verify();
    ASSERT_GT(s.records.record().progress, 0);

    s.settings.Arguments = {"1"};
    Student second;
    second
        .expect("PublishingMenu", vxtest::checkThen([&] {
                    EXPECT_TRUE(s.lesson.Replaying);
                    ASSERT_TRUE(vxtest::screens().PublishingMenu);
                    EXPECT_TRUE(vxtest::screens().PublishingMenu->isVisible());
                    ASSERT_TRUE(vxtest::screens().InstructionBox);
                    EXPECT_TRUE(vxtest::screens().InstructionBox->isVisible());
                    EXPECT_TRUE(game->updatesEnabled());
                }, instructionOk), "OK in the publishing phase")
        .expect("InstructionBox", instructionShows("Never shown.", vxtest::checkThen([&] {
                                                       EXPECT_FALSE(s.lesson.Replaying);
                                                       EXPECT_TRUE(vxtest::screens().InstructionBox->isVisible());
                                                   }, vxtest::exitGame())));
    run("review");
    second.verify();
}

// Hold files an earlier version left where the record does not quite say:
// named in the record by the single-byte text (M\xDCLLER) but on disk by its
// UTF-8 form, or found only by the joined name because the record's path was
// cut at its field's width. The lesson still resumes from them, and the next
// save writes the file where the record says, so record and disk agree.
TEST_F(Lesson, HoldFilesOfEarlierVersionsAreStillFound) {
    const std::string folder = dirs.recordDir().toStdString();
    struct Case {
        const char* name;
        std::string studentName;
        QString onDisk;
        std::string stored;
        std::string savedTo;
    } cases[] = {
        {"UTF-8 name on disk", "M\xDCLLER, ANN", dirs.recordDir() + QString::fromUtf8("MÜLLER, ANN5A.HLD"),
         folder + "M\xDCLLER, ANN5A.HLD", folder + "M\xDCLLER, ANN5A.HLD"},
        {"stored path cut", "SMITH, ANN", dirs.recordDir() + "SMITH, ANN5A.HLD",
         folder + std::string(vx::MaxStoredPath - folder.size(), 'x'), folder + "SMITH, ANN_5A.HLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = vxtest::session();
        s.records.record().name = "SMITH, ANN";
        s.records.record().holdFile.clear();
        s.records.record().progress = 0;
        s.settings.Arguments.clear();
        leaveAtTheLastWords();
        const QByteArray saved = vxtest::readFile(QString::fromStdString(holdPath()));
        ASSERT_FALSE(saved.isEmpty());
        ASSERT_TRUE(QFile::rename(QString::fromStdString(holdPath()), c.onDisk));
        s.records.record().name = c.studentName;
        s.records.record().holdFile = c.stored;
        s.lesson.Response.clear();
        s.lesson.TopicFileName.clear();
        Student second;
        second.expect("ResumeBox", vxtest::pressOk())
            .expect("InstructionBox", instructionShows("Last words.", vxtest::checkThen([&] {
                                                           EXPECT_EQ(s.lesson.Response, "they purr");
                                                           EXPECT_EQ(s.lesson.TopicFileName, "cats.thm");
                                                       }, vxtest::exitGame())));
        run("topic");
        second.verify();
        EXPECT_EQ(s.records.record().holdFile, c.savedTo);
        QByteArray written;
        std::string error;
        ASSERT_TRUE(vx::readRegularFile(c.savedTo, written, error)) << error;
        EXPECT_EQ(written, saved);
        QFile::remove(c.onDisk);
    }
}

TEST_F(Lesson, CancelAtTheResumeQuestionBeginsAgain) {
    auto& s = vxtest::session();
    s.records.record().progress = 40;
    s.records.record().paragraphFile = "/somewhere/SMITH, ANN5A.DOC";
    const QString question = "Start again? The work you saved will be lost.";
    Student student;
    // Asked once before the work goes; No is the question again.
    student.expect("ResumeBox", vxtest::pressCancel())
        .expect("Message", vxtest::answerMessage(question, QMessageBox::No))
        .expect("ResumeBox", vxtest::checkThen([&] {
                    ASSERT_TRUE(vxtest::screens().ResumeBox);
                    EXPECT_EQ(vx::boxText(vxtest::screens().ResumeBox),
                              "To resume where you left off press OK. To begin again press Cancel.");
                    EXPECT_EQ(s.records.record().paragraphFile, "/somewhere/SMITH, ANN5A.DOC");
                    EXPECT_FALSE(s.records.saving());  // leaving now still writes nothing
                }, vxtest::pressCancel()))
        .expect("Message", vxtest::answerMessage(question, QMessageBox::Yes))
        .expect("InstructionBox", instructionShows("Welcome.", vxtest::checkThen([&] {
                                                       EXPECT_FALSE(s.lesson.Replaying);
                                                       EXPECT_TRUE(s.records.record().paragraphFile.empty());
                                                       EXPECT_TRUE(vxtest::screens().ResumeBox.isNull());
                                                   }, vxtest::exitGame())));
    run("topic");
    student.verify();
}

TEST_F(Lesson, LeavingAtTheResumeQuestionWritesNothing) {
    auto& s = vxtest::session();
    s.records.record().progress = 40;
    Student student;
    student.expect("ResumeBox", vxtest::exitGame());
    run("topic");
    student.verify();
    EXPECT_EQ(recordSaves, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(holdPath())));
}

TEST_F(Lesson, BrokenSavedWorkIsReportedAndKept) {
    struct Case {
        const char* name;
        const char* hold;  // nullptr: no hold file at all
        const char* messageStart;
    } cases[] = {
        {"missing hold file", nullptr, "Unable to read the saved work "},
        {"topic with a directory", "../dogs.thm\r\nx\r\n\r\n", "The saved work names the topic \"../dogs.thm\""},
        {"topic that is not there", "birds.thm\r\nx\r\n\r\n", "The saved work names the topic \"birds.thm\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = vxtest::session();
        s.records.signIn(0, s.records.record());
        s.records.record().progress = 400;
        QFile::remove(QString::fromStdString(holdPath()));
        if (c.hold) {
            QFile f(QString::fromStdString(holdPath()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.hold);
        }
        const QByteArray before = c.hold ? QByteArray(c.hold) : QByteArray();
        recordSaves = 0;
        Student student;
        student.expect("ResumeBox", vxtest::pressOk())
            .expect("Message", [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_TRUE(box);
                EXPECT_TRUE(box->text().startsWith(c.messageStart)) << box->text().toStdString();
                box->done(0);
            });
        // The lesson does not run on: the start returns with the game window
        // open, and the student can only leave.
        run("topic");
        student.verify();
        EXPECT_FALSE(s.lesson.Replaying);
        game->close();
        // The saved work stays as it was and the record is not written over.
        EXPECT_EQ(recordSaves, 0);
        EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), before);
        vx::resetTerminating();
    }
}

TEST_F(Lesson, AMarkThatIsNotANumberStopsTheReplayAndKeepsTheSavedWork) {
    const QByteArray hold = "dogs.thm\r\nthey bark\r\n\r\nguard the house\r\nx\r\n\r\n";
    {
        QFile f(QString::fromStdString(holdPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hold);
    }
    auto& s = vxtest::session();
    s.records.record().progress = 400;  // past the ideas step
    s.settings.SpellingDictionary = (vxtest::sourceDir() + "tests/fixtures/spelling/small.dic").toStdString();
    Student student;
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("Message", vxtest::answerMessage("'x' is not a valid integer value"));
    run("ideas");
    student.verify();
    EXPECT_FALSE(s.lesson.Replaying);
    EXPECT_TRUE(vxtest::screens().ResumeBox.isNull());
    // The input box the replay had made stays in front of the student, with
    // the spell check a box made in a fresh lesson has.
    ASSERT_TRUE(vxtest::screens().InputBox);
    EXPECT_NE(vxtest::screens().InputBox->Memo->findChild<vx::SpellHighlighter*>(), nullptr);
    game->close();
    EXPECT_EQ(recordSaves, 0);
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), hold);
}

TEST_F(Lesson, APreCountThatIsNotANumberIsReportedUnderTheCourseTitle) {
    QByteArray script = vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/lesson/ideas.scr");
    ASSERT_TRUE(script.contains("//pre 1"));
    script.replace("//pre 1", "//pre x3");
    dirs.writeProgramFile("badpre.scr", script);
    vxtest::session().settings.ApplicationTitle = "Paragraph Course";
    Student student;
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("TopicPicker", vxtest::pickTopic(1))
        .expect("Message", [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Paragraph Course");
            vxtest::answerMessage("'x3' is not a valid integer value")(w);
        });
    run("badpre");
    student.verify();
}

}  // namespace
