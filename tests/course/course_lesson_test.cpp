// The bundled course from the first screen to the publishing menu, on the pet
// topic, with a scripted student: each screen comes in the order the course
// means, its texts are the student's own where they should be, and the
// paragraph holds what the student wrote, in the order the student chose.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "core/text.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "support/workspace_screens.h"
#include "support/shown_items.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/wave_player.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/resume.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace {

using vxtest::Action;
using vxtest::finishSentence;
using vxtest::pickItem;
using vxtest::pressBoxDone;
using vxtest::pressWorkspaceDone;
using vxtest::Student;

// The lists the student writes about stay clear of the input box.
void expectListsClearOfInputBox() {
    ASSERT_TRUE(vxtest::screens().InputBox);
    const QRect input = vx::boxGeometry(vxtest::screens().InputBox);
    for (ListWorkspace* w :
         {vxtest::screens().PreBox.data(), vxtest::screens().WritingNotepad.data(), vxtest::screens().ParagraphNotepad.data()}) {
        if (!w || w->isMinimized() || w->isHidden()) continue;
        EXPECT_FALSE(input.intersects(w->geometry())) << "the input box covers the " << w->windowTitle().toStdString();
    }
}

std::string instructions() {
    InstructionBox* box = vxtest::screens().InstructionBox;
    return box ? vx::boxText(box) : std::string();
}

// Checks that the instruction box's text begins with `start`, then answers.
Action shows(const std::string& start, Action then) {
    return vxtest::checkThen([start] { EXPECT_EQ(instructions().rfind(start, 0), 0u) << instructions(); },
                             std::move(then));
}

std::vector<std::string> items(const ListWorkspace* w) { return vxtest::shownItems(w); }

class BundledLesson : public ::testing::Test {
protected:
    // An installed course is used where it is, read-only, as the installed
    // program uses it; otherwise the sources' course is copied.
    static vxtest::SignedInStudent::Options leeOfSixB() {
        vxtest::SignedInStudent::Options o;
        o.name = "LEE, SAM";
        o.classCode = "6B";
        o.recordFile = "PARAGRAPH.TLN";
        o.programDir = qEnvironmentVariable("VEXUM_COURSE_DIR");
        return o;
    }
    void SetUp() override {
        vxtest::addWorkspaceScreens();
        if (signedIn.options().programDir.isEmpty()) signedIn.copyBundledCourse();
        signedIn.useScript("Paragraph");
        vxtest::session().settings.SoundOn = false;
    }

    vxtest::SignedInStudent signedIn{leeOfSixB()};
};

TEST_F(BundledLesson, PetTopicFromStartToPublishing) {
    // The topic pages come in name order: food, game, hero, pet, ...
    const QDir course(QFile::decodeName(vxtest::session().settings.ProgramDir.c_str()));
    const int petPage = course.entryList({"*.thm"}, QDir::Files, QDir::Name).indexOf("pet.thm") + 1;
    ASSERT_GT(petPage, 0);

    const std::string topicSentence = "My cat Luna is the funniest pet in the world.";
    const std::string looks = "Luna has soft grey fur and bright green eyes.";
    const std::string plays = "Every evening Luna chases a piece of string around the kitchen.";
    const std::string sleeps = "At night she sleeps on my bed because it is warm.";
    const std::string ending = "Luna may be small, but she fills our home with fun.";

    Student student(60000);
    student.expect("InstructionBox", vxtest::checkThen([] {
                       EXPECT_EQ(vx::fromQt(vx::boxCaption(vxtest::screens().InstructionBox)), "Intro");
                   }, shows("Hello, and welcome to Vexum!", vxtest::pressOk())))
        .expect("InstructionBox", shows("A paragraph is a group of sentences", vxtest::pressOk()))
        .expect("InstructionBox", shows("If you get stuck", vxtest::pressOk()))
        .expect("TopicPicker", vxtest::pickTopic(petPage))
        .expect("InputBox", shows("You chose to write about a pet.", vxtest::typeAndOk("my cat Luna")), "response")
        // The student's answer makes the questions personal.
        .expect("InputBox", shows("What does my cat Luna look like?", vxtest::typeAndOk("soft grey fur")), "idea 1")
        .expect("InputBox", shows("What does my cat Luna love to do?", vxtest::typeAndOk("chases string")), "idea 2")
        .expect("InputBox", shows("Now add more ideas of your own.", vxtest::typeAndOk("sleeps on my bed")), "idea 3")
        .expect("InputBox", vxtest::checkThen([] {
                    EXPECT_EQ(items(vxtest::screens().PreBox),
                              (std::vector<std::string>{"soft grey fur", "chases string", "sleeps on my bed"}));
                }, pressBoxDone()), "Done with ideas")
        .expect("InstructionBox", shows("A topic sentence about a pet", vxtest::pressOk()))
        .expect("InputBox", shows("Now write your topic sentence.", vxtest::typeAndOk(QString::fromStdString(topicSentence))))
        // The writing loop, ideas picked out of order: each gets its own directions.
        .expect("PreBox", pickItem("chases string"))
        .expect("InputBox", shows("Write a sentence that shows my cat Luna doing something it loves.",
                                  vxtest::checkThen([] {
                                      // The idea stands whole in the input box's title strip.
                                      QLabel* title = vxtest::screens().InputBox->Label1;
                                      EXPECT_EQ(title->text(), "chases string");
                                      EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
                                  }, vxtest::typeAndOk(QString::fromStdString(plays)))), "sentence about idea 2")
        .expect("PreBox", pickItem("soft grey fur"))
        .expect("InputBox", shows("Write a sentence that describes how my cat Luna looks.",
                                  vxtest::typeAndOk(QString::fromStdString(looks))), "sentence about idea 1")
        .expect("PreBox", pickItem("sleeps on my bed"))
        .expect("InputBox", shows("Write a sentence about this idea. Tell your reader a little more about my cat Luna.",
                                  vxtest::typeAndOk(QString::fromStdString(sleeps))), "sentence about idea 3")
        // Ordering: one sentence with //pick, the rest with //pick all.
        .expect("WritingNotepad", shows("Your paragraph begins with your topic sentence:", pickItem(looks)))
        .expect("WritingNotepad", shows("Now move the rest of your sentences", pickItem(sleeps)))
        .expect("WritingNotepad", pickItem(plays))
        .expect("InputBox", shows("Before you write your ending", vxtest::checkThen(expectListsClearOfInputBox,
                                  finishSentence("that she purrs when I read."))), "complete")
        .expect("InputBox", shows("Now write your concluding sentence.", vxtest::checkThen(expectListsClearOfInputBox,
                                  vxtest::typeAndOk(QString::fromStdString(ending)))))
        .expect("InstructionBox", shows("Here is your whole paragraph!", vxtest::checkThen([&] {
                    ASSERT_TRUE(vxtest::screens().DraftBox);
                    EXPECT_EQ(vx::boxText(vxtest::screens().DraftBox),
                              "     " + topicSentence + " " + looks + " " + sleeps + " " + plays + " " + ending);
                }, vxtest::pressOk())))
        // Each editing question is a step of its own, with the notepad's buttons at hand.
        .expect("ParagraphNotepad", shows("Now you are the editor!", pressWorkspaceDone()), "question 1")
        .expect("ParagraphNotepad", shows("Question 2: Is every word spelled correctly?", pressWorkspaceDone()))
        .expect("ParagraphNotepad", shows("Question 3: Does every sentence tell about my cat Luna?", pressWorkspaceDone()))
        .expect("ParagraphNotepad", shows("Question 4: Did you choose strong, interesting words?", pressWorkspaceDone()))
        .expect("ParagraphNotepad", shows("Question 5: Are your sentences in the best order?", pressWorkspaceDone()))
        .expect("ParagraphNotepad", shows("Question 6: Could two short sentences become one?", pressWorkspaceDone()))
        .expect("PublishingMenu", vxtest::checkThen([&] {
                    EXPECT_EQ(items(vxtest::screens().ParagraphNotepad),
                              (std::vector<std::string>{topicSentence, looks, sleeps, plays, ending}));
                    ASSERT_TRUE(vxtest::screens().DraftBox);
                    EXPECT_EQ(vx::boxText(vxtest::screens().DraftBox),
                              "     " + topicSentence + " " + looks + " " + sleeps + " " + plays + " " + ending);
                }, vxtest::exitGame()));

    signedIn.runLesson(QSize(1024, 740));
    student.verify();
}

}  // namespace
