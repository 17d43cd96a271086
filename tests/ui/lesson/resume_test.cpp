// Resuming a lesson: the saved work replayed by the real interpreter in a real
// game window on small courses, answered by the scripted student.
#include "lesson_fixture.h"

namespace {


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
