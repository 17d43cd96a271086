// Read-aloud in the game window: when the button is there, what it reads,
// that a second press stops, and the word highlight of engines that report
// word positions. A fake engine stands in for the system's.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "core/text.h"
#include "platform/plugins.h"
#include "platform/speech.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "support/wait_until.h"
#include "ui/app/game_window.h"
#include "ui/app/read_aloud.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace {

// Nothing is heard from this engine, and its speech has no end of its own: it counts as speaking
// from say() until a test calls finish() or the program calls stop(). Both changes are signalled
// inside the call, so a test can check the button right after the key press without waiting.
class FakeSpeech : public vx::SpeechEngine {
public:
    void say(const QString& text) override {
        said << text;
        speaking_ = true;
        emit speakingChanged(true);
    }
    // Ends through finish(), so listeners get the same speakingChanged(false) as at the natural
    // end of a text; the count in stops is what tells the two apart.
    void stop() override {
        ++stops;
        finish();
    }
    bool speaking() const override { return speaking_; }
    // The end of the text was reached.
    void finish() {
        speaking_ = false;
        emit speakingChanged(false);
    }
    QStringList said;
    int stops = 0;

private:
    bool speaking_ = false;
};

class ReadAloud : public ::testing::Test {
protected:
    // The program folder and the engine factory are in place before the window is built, so the
    // window cannot pick up the system's engine.
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        vxtest::session().settings.ProgramDir = dirs.programDir().toStdString();
        // The fake is made when the program asks for an engine, not here. Until then the pointer
        // stays null, which the tests use as proof that nothing was read.
        vx::setSpeechEngineFactory([this] {
            auto engine = std::make_unique<FakeSpeech>();
            // The plain pointer is taken before ownership moves to the caller. It is valid only as
            // long as the program keeps that engine.
            fake = engine.get();
            return std::unique_ptr<vx::SpeechEngine>(std::move(engine));
        });
        game = new TGameF(vxtest::session());
        game->show();
    }
    // Menu and boxes are closed while the game window they belong with still exists. The factory
    // goes last of the speech parts because its lambda holds this fixture.
    void TearDown() override {
        vx::closePublishingMenu(vxtest::screens());
        vx::closeAllBoxes(vxtest::screens());
        delete game.data();
        vx::processPendingEvents();
        vx::setSpeechEngineFactory(nullptr);
        vx::resetTerminating();
        vxtest::resetSession();
    }
    InstructionBox* shownBox(vx::BoxRole role, const std::string& text) {
        InstructionBox* box = vx::newBox(vxtest::session(), role);
        vx::showBoxText(box, text);
        return box;
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(game, Qt::Key(key), mods);
    }

    vxtest::TestDirs dirs;
    // Turns null if the window is destroyed earlier, so the delete in TearDown cannot free it
    // twice.
    QPointer<TGameF> game;
    FakeSpeech* fake = nullptr;
};

TEST_F(ReadAloud, TheButtonIsThereOnlyWhereAllowedAndTheSystemCanSpeak) {
    shownBox(vx::BoxRole::Instruction, "Think of a pet.");
    EXPECT_FALSE(game->ReadB->isVisibleTo(game)) << "hidden until the lesson starts";

    vxtest::session().settings.ReadAloud = false;
    // The setting is read again at every PrepareLesson, so turning it off and on takes effect at
    // the next call, not at once.
    game->PrepareLesson();
    EXPECT_FALSE(game->ReadB->isVisibleTo(game));
    press(Qt::Key_F6);
    EXPECT_EQ(fake, nullptr) << "turned off in Game.ini, F6 reads nothing";

    vxtest::session().settings.ReadAloud = true;
    game->PrepareLesson();
    EXPECT_TRUE(game->ReadB->isVisibleTo(game));
    // At the toolbar's right end, clear of the designed buttons and the reward.
    EXPECT_GT(game->ReadB->x(), game->Label2->x());
    EXPECT_LE(game->ReadB->geometry().right(), game->Panel1->width());
}

TEST_F(ReadAloud, ReadsTheWindowInFrontAndStopsOnTheSecondPress) {
    vxtest::session().lesson.StepHelp = "Write one sentence.";
    game->PrepareLesson();
    // The doubled backslash is one character in the text, and it is read out as a line break.
    shownBox(vx::BoxRole::Instruction, "Think of a pet.\\It can be any animal.");

    press(Qt::Key_F6);
    ASSERT_NE(fake, nullptr);
    // Comparing the whole list also proves that one press made exactly one call of say().
    EXPECT_EQ(fake->said, QStringList{"Think of a pet.\nIt can be any animal."});
    EXPECT_TRUE(game->ReadB->isChecked());
    press(Qt::Key_F6);
    EXPECT_EQ(fake->stops, 1);
    EXPECT_FALSE(game->readAloud()->speaking());
    EXPECT_FALSE(game->ReadB->isChecked());

    game->HelpBClick();
    // The help box opened last is now in front, so its text is read instead of the instruction's.
    // This time the button itself is clicked, which has to act as F6 does.
    game->ReadB->click();
    EXPECT_EQ(fake->said.last(), "Write one sentence.");
    // The text runs out without a stop, and the button must come up by itself.
    fake->finish();
    EXPECT_FALSE(game->ReadB->isChecked());

    // An empty input box: the directions above it; then the student's own
    // answer, by Alt+L.
    vx::closeHelpBox(vxtest::screens());
    InstructionBox* input = vx::newBox(vxtest::session(), vx::BoxRole::Input);
    vx::makeInputBox(input);
    // F6 in the box itself reaches the game window's keys, as every key does.
    QTest::keyClick(input->Memo, Qt::Key_F6);
    EXPECT_EQ(fake->said.last(), "Think of a pet.\nIt can be any animal.");
    fake->finish();
    QTest::keyClicks(input->Memo, "My dog runs.");
    // The answer is the fourth text said, after the directions, the help and the directions again,
    // hence the size of 4 waited for.
    press(Qt::Key_L, Qt::AltModifier);
    // The letter may press the button through the shortcut map, which
    // clicks it a moment later.
    ASSERT_TRUE(vxtest::waitUntil([&] { return fake->said.size() == 4; }));
    EXPECT_EQ(fake->said.last(), "My dog runs.");
}

TEST_F(ReadAloud, ThePublishingMenuReadsTheParagraphBesideIt) {
    game->PrepareLesson();
    shownBox(vx::BoxRole::Draft, "    My dog runs. He is fast.");
    PublishingMenuWindow* menu = vx::openPublishingMenu(vxtest::session(), game->clientWidth());
    ASSERT_NE(menu, nullptr);
    // The MDI area activates sub windows, not the widgets inside them, so the menu's parent is
    // passed. With the menu in front, the text read is still that of the draft box, its leading
    // spaces included.
    game->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(menu->parentWidget()));
    press(Qt::Key_F6);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->said, QStringList{"    My dog runs. He is fast."});
}

TEST_F(ReadAloud, AListReadsItsItemsWithoutTheParagraphMarkers) {
    game->PrepareLesson();
    auto* list = new ListWorkspace(vxtest::session());
    list->items().append("My dog runs.");
    // An item holding just the marker byte stands between the two sentences. It must leave no
    // trace: the sentences are joined by one line break, not two.
    list->items().append(std::string(1, char(vx::ParagraphMarkerByte)));
    list->items().append("He is fast.");
    list->show();
    game->mdiArea()->setActiveSubWindow(list);
    press(Qt::Key_F6);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->said, QStringList{"My dog runs.\nHe is fast."});
    // Deleted by hand before TearDown takes the game window down.
    delete list;
}

TEST_F(ReadAloud, TheWordBeingReadIsHighlightedWithoutTouchingTheText) {
    game->PrepareLesson();
    InstructionBox* box = shownBox(vx::BoxRole::Instruction, "Think of a pet.");
    press(Qt::Key_F6);
    ASSERT_NE(fake, nullptr);
    // Start and length are counted in characters: in "Think of a pet." position 6 with length 2 is
    // "of", so the selection runs from 6 to 8.
    emit fake->wordReached(6, 2);
    auto marks = box->Memo->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectionStart(), 6);
    EXPECT_EQ(marks[0].cursor.selectionEnd(), 8);
    // A position outside the text is not shown.
    emit fake->wordReached(14, 5);
    // The text has 15 characters and 14 + 5 = 19 lies past its end. The count stays at one: no
    // second mark is added.
    EXPECT_EQ(box->Memo->extraSelections().size(), 1);
    fake->finish();
    EXPECT_TRUE(box->Memo->extraSelections().isEmpty());
    EXPECT_EQ(box->Memo->toPlainText(), "Think of a pet.");
    // The mark is an extra selection laid over the view, not formatting in the document, so a
    // student's text does not count as changed by being read.
    EXPECT_FALSE(box->Memo->document()->isModified());
}

TEST(SystemSpeech, StartsAndStopsWhereInstalled) {
    vx::setPluginDirs({vxtest::builtProgramDir()});
    if (!vx::systemSpeechAvailable()) GTEST_SKIP() << "no speech engine or no audio output here";
    auto engine = vx::createSystemSpeechEngine();
    ASSERT_NE(engine, nullptr);
    engine->say("Hello. This is a sentence long enough to be stopped while it is read.");
    // A real engine may start and end some time after the call, so both states are waited for.
    ASSERT_TRUE(vxtest::waitUntil([&] { return engine->speaking(); }));
    engine->stop();
    EXPECT_TRUE(vxtest::waitUntil([&] { return !engine->speaking(); }));
}

}  // namespace
