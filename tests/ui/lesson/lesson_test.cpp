// Lessons run by the real interpreter in a real game window on small courses,
// answered by the scripted student.
#include "lesson_fixture.h"

namespace {

// The expectations are queued on the student first. run("basic") then plays the lesson and the
// queued lambdas run while it is going, so whatever they capture by reference has to outlive that
// call.
TEST_F(Lesson, DirectionLineThenPublishingPhase) {
    Student student;
    student
        .expect("InstructionBox", instructionShows("Read this first.", vxtest::checkThen([&] {
                                                       // These checks run while the box is still waiting,
                                                       // before pressOk() answers it, so they see the state
                                                       // of the first direction and not what a later step
                                                       // puts there.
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
    // Nothing was picked or typed, so the topic file, the response and the topic sentence are
    // three empty lines. No list was made, so none follows them.
    EXPECT_EQ(vxtest::readFile(QString::fromStdString(holdPath())), QByteArray("\r\n\r\n\r\n"));
    EXPECT_EQ(vxtest::session().records.record().holdFile, holdPath());
}

TEST_F(Lesson, AFailedSaveIsReportedAndKeepsTheOldWork) {
    {
        // The inner block closes the file before the lesson starts, so the old work is on disk in
        // full when the failing save comes.
        QFile old(QString::fromStdString(holdPath()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier.thm\r\n\r\n\r\n");
    }
    // Failing just the Commit step lets the other steps of the write go through, so the test
    // covers a save that breaks off after it has begun. A result of 0 lets a step pass.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Commit ? 28 : 0; });
    Student student;
    student.expect("InstructionBox", vxtest::exitGame())
        .expect("Message", [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            // The text is checked at its start and its end because the part between depends on the
            // test's folder and on the system's wording of the error.
            EXPECT_TRUE(box->text().startsWith("Unable to write to ")) << box->text().toStdString();
            EXPECT_TRUE(box->text().endsWith("Your work could not be saved.")) << box->text().toStdString();
            box->done(0);
        });
    run("basic");
    // The injector is global state. Left in place, it would make the saves of later tests in this
    // process fail too.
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
    // The layout is topic file, response, topic sentence, then the ideas as pairs of text and
    // picked flag, closed by an empty line. Here there is one idea, "guard the house", already
    // used (1).
    const QByteArray work = "dogs.thm\r\nthey bark\r\nDogs are good pets.\r\nguard the house\r\n1\r\n\r\n";
    {
        QFile f(QString::fromStdString(holdPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(work);
    }
    // A progress other than 0 marks a lesson under way, while the session holds none of its work.
    // Writing the hold file from that session would replace the student's lines with empty ones.
    vxtest::session().records.record().progress = 400;
    // Called directly and without run(), so no replay has had the chance to load the hold file
    // into the session.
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
                    // The list is printed on failure, so an unexpected sound is named in the
                    // test's output.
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
        // Both cases share one fixture, so what the case before left behind is cleared here: the
        // sounds heard, the saved place and the place Review returns to.
        sounds.clear();
        vxtest::session().settings.SoundOn = c.soundOn;
        // Leaving at the publishing menu saves the student's place. Carried into the next case, it
        // would make the lesson resume instead of opening with the first direction.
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
    // Review is offered in two places and both must lead back to the same step, so one set of
    // expectations serves both cases and the action alone differs.
    struct Case {
        const char* name;
        vxtest::Action review;
    } cases[] = {
        {"the game window's Review", vxtest::pressReview()},
        {"the publishing menu's Review", [](QWidget*) {
             // The button is looked up when the action runs, since the menu does not exist yet
             // when the table is built.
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
                                                           // Review must already be on in the second section,
                                                           // although the student has not been to the
                                                           // publishing phase yet.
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
    // Topics are counted from 1 here, so 2 is the second page of the picker.
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("TopicPicker", vxtest::pickTopic(2))
        .expect("InputBox", vxtest::typeAndOk("they bark"))
        .expect("InputBox", vxtest::typeAndOk("to run"), "complete")
        .expect("InstructionBox", vxtest::pressOk())
        .expect("PublishingMenu", [](QWidget*) { vx::Interpreter(vxtest::session()).beginNewTopic(); }, "New Topic")
        .expect("InstructionBox", instructionShows("Welcome.", vxtest::checkThen([] {
                                                       // Starting again has to forget the topic file and
                                                       // close the publishing menu. Otherwise the first
                                                       // direction would appear with the old topic still
                                                       // chosen.
                                                       EXPECT_FALSE(vxtest::session().lesson.TopicFile);
                                                       EXPECT_TRUE(vxtest::screens().PublishingMenu.isNull());
                                                   }, vxtest::pressOk())))
        .expect("TopicPicker", vxtest::exitGame());
    run("topic");
    student.verify();
    // Starting a new topic does not clear the response. The second pass is left at the topic
    // picker, before a new one is typed, so the one from the first pass is still there.
    EXPECT_EQ(vxtest::session().lesson.Response, "they bark");
}

// Course files as an editor on Linux writes them, with line feeds alone.
TEST_F(Lesson, ACourseWithLineFeedsAloneRunsAsWithCrLf) {
    for (const char* name : {"topic.scr", "cats.thm", "dogs.thm"}) {
        QByteArray bytes = vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/lesson/" + name);
        // If the fixtures lost their CrLf endings, the replacement below would change nothing and
        // the test would pass without trying line feeds, so that is ruled out first.
        ASSERT_TRUE(bytes.contains("\r\n")) << name;
        bytes.replace("\r\n", "\n");
        dirs.writeProgramFile(name, bytes);
    }
    Student student;
    student.expect("InstructionBox", instructionShows("Welcome.", vxtest::pressOk()))
        .expect("TopicPicker", vxtest::checkThen([] {
                    TopicPickerDialog* picker = vxtest::screens().TopicPicker;
                    ASSERT_TRUE(picker);
                    // ASSERT leaves the lambda when the count is wrong, so page(0) and page(1)
                    // below are not asked for when they do not exist.
                    ASSERT_EQ(picker->pageCount(), 2);
                    EXPECT_EQ(picker->page(0).topicText, "Cats are the topic.");
                    EXPECT_EQ(picker->page(1).topicText, "Dogs are the topic.");
                    // The help line is checked as well as the topic text, so a parser that splits
                    // off the first line but runs the later ones together is caught.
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

}  // namespace
