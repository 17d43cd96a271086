// The game window: lesson preparation, switches, toolbar boxes, keyboard
// commands and window state.
#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "platform/wait.h"
#include "resources/resources.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "support/wait_until.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/screens/instruction_box.h"

namespace {

// Gives a test a shown game window on a reset session, with the program folder pointing into the
// test's own directories.
class Game : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        vxtest::session().settings.ProgramDir = dirs.programDir().toStdString();
        game = new TGameF(vxtest::session());
        game->show();
    }
    void TearDown() override {
        // The QPointer reads null if the window has already been destroyed, and deleting null does
        // nothing, so a test may close or replace the window itself.
        delete game.data();
        // Lets events the test left in the queue run now, before the flag is cleared and the next
        // test starts.
        vx::processPendingEvents();
        vx::resetTerminating();
    }
    // Sends the key through Qt's event delivery, unlike the tests that call FormKeyDown directly
    // to see whether it took the key.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(game, Qt::Key(key), mods); }

    vxtest::TestDirs dirs;
    QPointer<TGameF> game;
};

// The ask settings decide whether a switch is shown, the on settings decide its hint, and the
// reward picture and label follow graphics alone. In the "no questions" row both switches are gone
// while the reward still shows.
TEST_F(Game, PreparationFollowsTheSettings) {
    struct Case {
        const char* name;
        bool soundOn, graphicsOn, askGraphics, askSound;
        bool soundBShown, graphicBShown, rewardShown;
        const char* soundHint;
        const char* graphicHint;
    } cases[] = {
        {"all on", true, true, true, true, true, true, true, "Turn sound off", "Turn graphics off"},
        {"sound off", false, true, true, true, true, true, true, "Turn sound on", "Turn graphics off"},
        {"graphics off", true, false, true, true, true, true, false, "Turn sound off", "Turn graphics on"},
        {"no questions", true, true, false, false, false, false, true, "Turn sound off", "Turn graphics off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window goes first, because it was built on the session that is reset next.
        delete game.data();
        vxtest::resetSession();
        auto& s = vxtest::session();
        s.settings.SoundOn = c.soundOn;
        s.settings.GraphicsOn = c.graphicsOn;
        s.settings.AskAboutGraphics = c.askGraphics;
        s.settings.AskAboutSound = c.askSound;
        game = new TGameF(vxtest::session());
        game->show();
        game->PrepareLesson();
        EXPECT_TRUE(s.lesson.GameStarted);
        EXPECT_EQ(game->SoundB->isVisible(), c.soundBShown);
        EXPECT_EQ(game->GraphicB->isVisible(), c.graphicBShown);
        EXPECT_EQ(game->Image2->isVisible(), c.rewardShown);
        EXPECT_EQ(game->Label2->isVisible(), c.rewardShown);
        EXPECT_EQ(game->SoundB->toolTip(), c.soundHint);
        EXPECT_EQ(game->GraphicB->toolTip(), c.graphicHint);
        // The window system may apply a new window state later than the call, so the state is
        // waited for, not read once.
        EXPECT_TRUE(vxtest::waitUntil([&] { return game->isMaximized(); }));
    }
}

// Relies on a reset session starting with graphics and sound on: the first click on a switch must
// turn it off and the second must bring it back.
TEST_F(Game, SwitchesToggleWithoutWritingTheSettings) {
    game->PrepareLesson();
    auto& s = vxtest::session();
    QTest::mouseClick(game->GraphicB, Qt::LeftButton);
    EXPECT_FALSE(s.settings.GraphicsOn);
    EXPECT_FALSE(game->Image2->isVisible());
    EXPECT_EQ(game->GraphicB->toolTip(), "Turn graphics on");
    QTest::mouseClick(game->GraphicB, Qt::LeftButton);
    EXPECT_TRUE(s.settings.GraphicsOn);
    EXPECT_TRUE(game->Label2->isVisible());
    EXPECT_EQ(game->GraphicB->toolTip(), "Turn graphics off");
    QTest::mouseClick(game->SoundB, Qt::LeftButton);
    EXPECT_FALSE(s.settings.SoundOn);
    EXPECT_EQ(game->SoundB->toolTip(), "Turn sound on");
    QTest::mouseClick(game->SoundB, Qt::LeftButton);
    EXPECT_TRUE(s.settings.SoundOn);
    EXPECT_EQ(game->SoundB->toolTip(), "Turn sound off");
    // Four clicks later the program folder still holds no file, so the switches changed the
    // settings in memory alone.
    EXPECT_TRUE(QDir(dirs.programDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(Game, StaysMinimisedUntilTheLessonStartsThenMaximised) {
    game->showMinimized();
    vx::processPendingEvents();
    // Before the lesson starts an attempt to restore the window ends minimised again. After
    // PrepareLesson the same call ends maximised.
    game->showNormal();
    EXPECT_TRUE(vxtest::waitUntil([&] { return game->isMinimized(); }));
    game->PrepareLesson();
    EXPECT_TRUE(vxtest::waitUntil([&] { return game->isMaximized(); }));
    game->showNormal();
    EXPECT_TRUE(vxtest::waitUntil([&] { return game->isMaximized(); }));
}

TEST_F(Game, HelpShowsTheStepHelpInOneBox) {
    game->PrepareLesson();
    auto& s = vxtest::session();
    s.lesson.StepHelp = "Think first.";
    press(Qt::Key_F1);
    ASSERT_TRUE(vxtest::screens().HelpBox);
    EXPECT_EQ(vx::boxText(vxtest::screens().HelpBox), "Think first.");
    EXPECT_EQ(vx::boxCaption(vxtest::screens().HelpBox), "Help");
    EXPECT_EQ(vx::boxGeometry(vxtest::screens().HelpBox).width(), 600);
    // Keeps hold of the first box so that its destruction can be seen: the QPointer turns null
    // when the box is deleted.
    QPointer<InstructionBox> first = vxtest::screens().HelpBox;
    s.lesson.StepHelp = "Think again.";
    QTest::mouseClick(game->HelpB, Qt::LeftButton);
    press(Qt::Key_H, Qt::AltModifier);
    // The old box may be deleted a little after its replacement appears, hence the wait.
    EXPECT_TRUE(vxtest::waitUntil([&] { return first.isNull(); }));
    ASSERT_TRUE(vxtest::screens().HelpBox);
    EXPECT_EQ(vx::boxText(vxtest::screens().HelpBox), "Think again.");
    // F1, the button and Alt+H asked for help three times, yet one box is left in the window:
    // earlier ones are removed, not just covered.
    EXPECT_EQ(game->mdiArea()->findChildren<InstructionBox*>().size(), 1);
}

// FormKeyDown returns whether it took the key. Unlike Help, which replaces its box, a second
// request for the topic keeps the box that is already open.
TEST_F(Game, TopicNeedsAChosenTopicAndOpensOnce) {
    game->PrepareLesson();
    auto& s = vxtest::session();
    s.lesson.TopicText = "Dogs.";
    QKeyEvent altT(QEvent::KeyPress, Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(game->FormKeyDown(&altT));  // left alone while Topic is disabled
    EXPECT_TRUE(vxtest::screens().TopicBox.isNull());
    game->TopicB->setEnabled(true);
    EXPECT_TRUE(game->FormKeyDown(&altT));
    ASSERT_TRUE(vxtest::screens().TopicBox);
    QPointer<InstructionBox> first = vxtest::screens().TopicBox;
    QTest::mouseClick(game->TopicB, Qt::LeftButton);
    // Gives a delayed replacement the chance to happen before the pointers are compared.
    vx::processPendingEvents();
    EXPECT_EQ(vxtest::screens().TopicBox.data(), first.data());
    EXPECT_EQ(vx::boxText(vxtest::screens().TopicBox), "Dogs.");
}

TEST_F(Game, TypingAnywhereGoesToTheInputBox) {
    game->PrepareLesson();
    auto& s = vxtest::session();
    // A new box becomes a place to type in after makeInputBox; here it is given a single line.
    InstructionBox* input = vx::newBox(vxtest::session(), vx::BoxRole::Input);
    vx::makeInputBox(input);
    vx::setBoxLines(input, 1);
    s.lesson.StepHelp = "Help.";
    press(Qt::Key_F1);  // the help box takes the front
    ASSERT_TRUE(vxtest::screens().HelpBox);
    // The event carries the text "a" as well as the key code, as a real key press does.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(game->FormKeyDown(&a));
    // The letter may reach the input box through the event queue, so the queue is emptied before
    // the text is read.
    vx::processPendingEvents();
    EXPECT_EQ(vx::inputText(input), "a");
    // Ctrl with a letter is no typing.
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, "b");
    EXPECT_FALSE(game->FormKeyDown(&ctrlB));
}

// Qt drops key events sent to a disabled widget, so a simulated key press would prove nothing
// here. The direct call shows that FormKeyDown itself refuses the key.
TEST_F(Game, DisabledWindowIgnoresKeys) {
    vxtest::session().lesson.StepHelp = "Help.";
    game->setEnabled(false);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    EXPECT_FALSE(game->FormKeyDown(&f1));
    EXPECT_TRUE(vxtest::screens().HelpBox.isNull());
}

TEST_F(Game, ClosingWithoutAStudentClosesEveryBoxAndWritesNothing) {
    game->PrepareLesson();
    auto& s = vxtest::session();
    // RecordDir is given a file name inside the record folder, so a record written on closing
    // would show up in the listing at the end.
    s.settings.RecordDir = dirs.recordDir().toStdString() + "TALORIN.TLN";
    s.lesson.StepHelp = "Help.";
    s.lesson.TopicText = "Topic.";
    vx::newBox(vxtest::session(), vx::BoxRole::Instruction);
    game->HelpBClick();
    // Called directly because the Topic button starts disabled and would ignore a mouse click.
    game->TopicBClick();
    game->close();
    // No events are processed after close, so the three box pointers must already be null when it
    // returns.
    EXPECT_TRUE(vxtest::screens().InstructionBox.isNull());
    EXPECT_TRUE(vxtest::screens().HelpBox.isNull());
    EXPECT_TRUE(vxtest::screens().TopicBox.isNull());
    EXPECT_TRUE(QDir(dirs.recordDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(Game, WindowsWithoutAPictureOfTheirOwnShowTheProgramsIcon) {
    // Both sides of the comparison are converted to one format, because QImage treats the same
    // picture in different formats as unequal.
    const QImage ours = vx::resourcePixmap("VEXUM").toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(ours.isNull());
    const auto shows = [&](const QIcon& icon) {
        // Asks the icon for exactly the resource's size; a scaled picture would not compare equal.
        return !icon.isNull() && icon.pixmap(ours.size()).toImage().convertToFormat(QImage::Format_ARGB32) == ours;
    };
    game->PrepareLesson();
    InstructionBox* box = vx::newBox(vxtest::session(), vx::BoxRole::Instruction);
    // Has no parent and no icon of its own, so Qt falls back to the application's icon. It need
    // not be shown for that.
    QMessageBox message(QMessageBox::NoIcon, "Caption", "Text", QMessageBox::Ok);
    EXPECT_TRUE(shows(game->windowIcon())) << "the game window";
    EXPECT_TRUE(shows(box->windowIcon())) << "a lesson box inside it";
    EXPECT_TRUE(shows(message.windowIcon())) << "a message box";
}

// Pictures of very different shapes must stay inside Panel1 and clear of the six buttons and the
// message label, without being distorted.
TEST_F(Game, TheRewardPictureKeepsToItsPlaceBetweenTheButtonsAndTheMessage) {
    game->PrepareLesson();
    game->showReward("APPLE", "A healthy start.");
    EXPECT_EQ(game->Image2->size(), QSize(64, 32)) << "a designed reward is shown as it is";
    struct Case {
        const char* name;
        QSize picture;
    } cases[] = {
        {"designed size", {64, 32}}, {"wide", {400, 40}}, {"tall", {30, 200}}, {"huge", {2000, 1500}},
    };
    for (const Case& c : cases) {
        QPixmap picture(c.picture);
        // A new QPixmap holds undefined pixels until it is filled.
        picture.fill(Qt::red);
        game->setRewardPixmap(picture);
        const QRect shown = game->Image2->geometry();
        EXPECT_TRUE(game->Panel1->rect().contains(shown)) << c.name;
        // The list's type is spelled out because the widgets are of different classes and the
        // compiler could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{game->HelpB, game->ExitB, game->GraphicB, game->SoundB,
                                                           game->ReviewB, game->TopicB, game->Label2})
            EXPECT_FALSE(shown.intersects(w->geometry())) << c.name << " covers " << w->objectName().toStdString();
        // Scaled down, it keeps its proportions (to the pixel).
        EXPECT_LE(std::abs(shown.width() * c.picture.height() - shown.height() * c.picture.width()),
                  std::max(c.picture.width(), c.picture.height()))
            << c.name;
        // The label must be exactly as large as the scaled picture, so nothing is cropped or
        // padded.
        EXPECT_EQ(game->Image2->pixmap().size(), shown.size()) << c.name;
    }
}

}  // namespace

namespace {

// The toolbar's "Soun&d" shares its letter with the boxes' "&Done": Alt+D
// presses the Done of the box the student works in, and the toolbar's
// switch only while no Done is in view. Qt alone pressed neither and only
// moved the focus, so the student's next Enter pressed Done by surprise.
TEST_F(Game, SharedLettersGoToTheChildWindowInUse) {
    // The same key is pressed three times, with the input box in use, then the instruction box,
    // then with both Done buttons hidden. Counters and SoundOn together show which button took it.
    game->PrepareLesson();
    auto& s = vxtest::session();
    s.settings.SoundOn = true;
    game->activateWindow();
    // Qt matches shortcuts for the active window, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(game));

    InstructionBox* instruction = vx::newBox(vxtest::session(), vx::BoxRole::Instruction);
    InstructionBox* input = vx::newBox(vxtest::session(), vx::BoxRole::Input);
    vx::makeInputBox(input);
    // Returns the widget that receives the typing; Alt+D is sent there, as from a student in the
    // middle of an answer.
    QWidget* text = vx::focusInputBox(vxtest::screens(), input);
    ASSERT_TRUE(text);
    // Both boxes show Done; the input box is the one in use.
    instruction->DoneB->show();
    input->DoneB->show();
    int inputDone = 0, instructionDone = 0;
    QObject::connect(input->DoneB, &QPushButton::clicked, [&] { ++inputDone; });
    QObject::connect(instruction->DoneB, &QPushButton::clicked, [&] { ++instructionDone; });

    QTest::keyClick(text, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(vxtest::waitUntil([&] { return inputDone == 1; })) << "Alt+D did not press the input box's Done";
    EXPECT_EQ(instructionDone, 0);
    EXPECT_TRUE(s.settings.SoundOn) << "Alt+D switched the sound off";

    // The instruction box in use: its Done wins.
    vx::bringBoxToFront(instruction);
    // Sent from a widget inside the instruction box, now that it is in front.
    QTest::keyClick(instruction->PressB, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(vxtest::waitUntil([&] { return instructionDone == 1; }));
    EXPECT_EQ(inputDone, 1);

    // With no Done in view the letter is the sound switch's alone.
    instruction->DoneB->hide();
    input->DoneB->hide();
    // Comes from the same widget as the press before; what differs is that no Done is shown.
    QTest::keyClick(instruction->PressB, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(vxtest::waitUntil([&] { return !s.settings.SoundOn; }));
    // Still one press for each Done, so the last Alt+D reached neither hidden button.
    EXPECT_EQ(inputDone + instructionDone, 2);
}

}  // namespace
