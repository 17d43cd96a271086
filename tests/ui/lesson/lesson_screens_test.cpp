/*
 * Checks the answers a lesson step gets when it waits on a list workspace, a box or a question
 * through LessonScreens. A wait handles events until something answers it, so a test first queues
 * the student's act on a zero timer and then starts the wait, inside which the act runs. The
 * Answer that comes back has a kind and, for a pick, the index of the item. The table tests
 * rebuild the fixture for every row, because an act may close a widget or set the terminating
 * flag.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/session.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_screens.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace_support.h"

using vx::Answer;

namespace {

// What a waiting step hears back from a list workspace when the student
// (or the program) acts on it.
class ListAnswers : public vxtest::Workspaces {
public:
    using Workspaces::itemCentre;
    using Workspaces::key;

protected:
    void SetUp() override {
        Workspaces::SetUp();
        // The last list marks which items were picked before: "Three." starts as used, which the
        // refused pick relies on.
        wn = make(vxtest::screens().WritingNotepad, {"One.", "Two.", "Three."}, {0, 0, 1});
        pn = make(vxtest::screens().ParagraphNotepad, {"Topic."});
        wn->setButtonBarVisible(true);
        // The simulated clicks need the buttons shown, and Done enabled as well.
        for (auto b : {ListWorkspace::Pick, ListWorkspace::Done, ListWorkspace::Undo}) wn->setButtonVisible(b, true);
        wn->setDoneEnabled(true);
        wn->setDraggable(true);
        pn->setDraggable(true);
    }
    void TearDown() override {
        // A terminating row leaves the flag set. It is cleared here so that the next row's wait
        // does not end because of it.
        vx::resetTerminating();
        Workspaces::TearDown();
    }
    // Runs `act` inside the wait, as the student's event would.
    Answer answerTo(const std::function<void()>& act) {
        // The timer cannot fire before events are handled, so the act runs once the wait below has
        // begun. With game as its context it is dropped if the window is gone.
        QTimer::singleShot(0, game, act);
        return vx::LessonScreens(vxtest::session()).waitForListAnswer(wn);
    }

public:
    // Public, like the two using declarations above, because the acts in the tables reach them
    // through a plain ListAnswers reference, which protected access would not allow.
    ListWorkspace* wn = nullptr;
    ListWorkspace* pn = nullptr;
};

// One way of answering and what the wait must return for it; index is -1 where the answer is not a
// pick.
struct ListCase {
    const char* name;
    std::function<void(ListAnswers&)> act;
    Answer::Kind kind;
    int index;
};

TEST_F(ListAnswers, EachWayOfAnsweringEndsTheWaitWithItsAnswer) {
    const ListCase cases[] = {
        {"Pick button", [](ListAnswers& t) {
             t.wn->setSelectedIndex(1);
             QTest::mouseClick(t.wn->button(ListWorkspace::Pick), Qt::LeftButton);
         }, Answer::Pick, 1},
        {"Enter", [](ListAnswers& t) {
             t.wn->setSelectedIndex(0);
             t.key(t.wn, Qt::Key_Return);
         }, Answer::Pick, 0},
        {"double click", [](ListAnswers& t) {
             // Nothing is selected beforehand: the index 1 has to come from the item under the
             // double click.
             QTest::mouseDClick(t.wn->list()->viewport(), Qt::LeftButton, {}, t.itemCentre(t.wn, 1));
         }, Answer::Pick, 1},
        {"drag into the paragraph", [](ListAnswers& t) {
             t.wn->setSelectedIndex(1);
             // The 5 goes to the paragraph's drop handler, but the answer carries the index of the
             // dragged item in the writing list, 1.
             t.pn->ListBox1DragDrop(t.wn, 5);
         }, Answer::Pick, 1},
        {"Done button", [](ListAnswers& t) { QTest::mouseClick(t.wn->button(ListWorkspace::Done), Qt::LeftButton); },
         Answer::Done, -1},
        {"Escape", [](ListAnswers& t) { t.key(t.wn, Qt::Key_Escape); }, Answer::Done, -1},
        {"Done withdrawn", [](ListAnswers& t) { vx::LessonScreens(vxtest::session()).withdrawDone(t.wn); },
         Answer::Cancel, -1},
        {"terminating", [](ListAnswers&) { vx::terminateApplication(); }, Answer::Terminating, -1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so a row starts by undoing that or the
        // row before.
        TearDown();
        SetUp();
        const Answer a = answerTo([&] { c.act(*this); });
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.index, c.index);
    }
}

TEST_F(ListAnswers, ARefusedPickIsNoAnswer) {
    // Collects the message the refusal brings up, so that its text can be checked at the end.
    vxtest::MessageCatcher catcher;
    const Answer a = answerTo([&] {
        wn->setSelectedIndex(2);  // picked before
        QTest::mouseClick(wn->button(ListWorkspace::Pick), Qt::LeftButton);
        // The wait is still on: the next pick answers it.
        QTimer::singleShot(0, game, [&] {
            wn->setSelectedIndex(0);
            QTest::mouseClick(wn->button(ListWorkspace::Pick), Qt::LeftButton);
        });
    });
    EXPECT_EQ(a.kind, Answer::Pick);
    // An index of 2 would mean that the refused pick had ended the wait.
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"That item was previously picked."});
}

TEST_F(ListAnswers, AClosedWorkspaceCancelsAndAReplayAnswersDoneAtOnce) {
    EXPECT_EQ(answerTo([&] { wn->CloseWorkspace(); }).kind, Answer::Cancel);

    // The first workspace was closed above, so the replay gets a new one.
    wn = make(vxtest::screens().WritingNotepad, {"One."});
    vxtest::session().lesson.Replaying = true;
    bool ran = false;
    // Serves as a probe: had the wait handled even one round of events, this would have set ran.
    QTimer::singleShot(0, game, [&] { ran = true; });
    EXPECT_EQ(vx::LessonScreens(vxtest::session()).waitForListAnswer(wn).kind, Answer::Done);
    EXPECT_FALSE(ran);  // no event was processed
    // Lets the queued timer run while ran still exists, since the lambda refers to that local
    // variable.
    vx::processPendingEvents();
}

// A box answers through its own buttons or by closing.
struct BoxCase {
    const char* name;
    std::function<void(InstructionBox*)> act;
    Answer::Kind kind;
};

// Closing a box counts as OK, while an OK withdrawn by the program during the wait counts as
// Cancel.
TEST_F(ListAnswers, ABoxAnswersWithTheButtonThatEndedIt) {
    const BoxCase cases[] = {
        {"OK", [](InstructionBox* b) { QTest::mouseClick(b->PressB, Qt::LeftButton); }, Answer::Ok},
        {"closed", [](InstructionBox* b) { b->close(); }, Answer::Ok},
        {"Done", [](InstructionBox* b) { b->DoneBClick(); }, Answer::Done},
        {"Cancel", [](InstructionBox* b) { b->CancelBClick(); }, Answer::Cancel},
        {"withdrawn", [](InstructionBox* b) { vx::LessonScreens(vxtest::session()).withdrawOk(b); }, Answer::Cancel},
        {"terminating", [](InstructionBox*) { vx::terminateApplication(); }, Answer::Terminating},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* box = new InstructionBox(vxtest::session());
        vxtest::screens().InstructionBox = box;
        ShowBoxText(box, "Read this.");
        QTimer::singleShot(0, game, [&] { c.act(box); });
        EXPECT_EQ(vx::LessonScreens(vxtest::session()).waitForBox(box).kind, c.kind);
    }
    // The last row ended in termination, so the case below needs a fresh fixture.
    TearDown();
    SetUp();
    // An OK already hidden is an answer given before the wait: Ok at once.
    auto* box = new InstructionBox(vxtest::session());
    vxtest::screens().InstructionBox = box;
    ShowBoxText(box, "Read this.");
    // The box's own withdrawOk runs before any wait has started, so the answer is Ok, not the
    // Cancel of the "withdrawn" row.
    box->withdrawOk();
    EXPECT_EQ(vx::LessonScreens(vxtest::session()).waitForBox(box).kind, Answer::Ok);
}

// The resume question answers with OK or Cancel, and answers itself when
// the program was started to go on by itself.
TEST_F(ListAnswers, AQuestionAnswersWithItsButtonOrByItself) {
    struct QuestionCase {
        const char* name;
        // Besides the box, an act receives the flag that the wait's predicate reads, so it can
        // make the question answer itself.
        std::function<void(InstructionBox*, bool& itself)> act;
        Answer::Kind kind;
    };
    const QuestionCase cases[] = {
        {"OK", [](InstructionBox* b, bool&) { QTest::mouseClick(b->PressB, Qt::LeftButton); }, Answer::Ok},
        {"closed", [](InstructionBox* b, bool&) { b->close(); }, Answer::Ok},
        {"Cancel", [](InstructionBox* b, bool&) { QTest::mouseClick(b->CancelB, Qt::LeftButton); }, Answer::Cancel},
        {"box destroyed", [](InstructionBox* b, bool&) { delete b; }, Answer::Cancel},
        {"answers itself", [](InstructionBox*, bool& itself) { itself = true; }, Answer::Ok},
        {"terminating", [](InstructionBox*, bool&) { vx::terminateApplication(); }, Answer::Terminating},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* box = new InstructionBox(vxtest::session());
        vxtest::screens().ResumeBox = box;
        ShowBoxText(box, "Resume?");
        box->CancelB->show();
        bool itself = false;
        QTimer::singleShot(0, game, [&] { c.act(box, itself); });
        // The predicate is true from the moment an act sets the flag, so the wait has to look at
        // it again after it has begun.
        EXPECT_EQ(vx::LessonScreens(vxtest::session()).waitForQuestion(box, [&] { return itself; }).kind, c.kind);
        // Asks the session's pointer and not the local one, because the "box destroyed" row has
        // already deleted the box.
        if (vxtest::screens().ResumeBox) CloseBox(vxtest::screens().ResumeBox);
    }
    TearDown();
    SetUp();
    // Already answering itself: Ok before any event is handled.
    auto* box = new InstructionBox(vxtest::session());
    vxtest::screens().ResumeBox = box;
    ShowBoxText(box, "Resume?");
    bool ran = false;
    QTimer::singleShot(0, game, [&] { ran = true; });
    // The predicate is true from the start, so the untouched probe below shows that it is asked
    // before events are handled.
    EXPECT_EQ(vx::LessonScreens(vxtest::session()).waitForQuestion(box, [] { return true; }).kind, Answer::Ok);
    EXPECT_FALSE(ran);
    // As in the replay test, the timer must fire before ran goes out of scope.
    vx::processPendingEvents();
    CloseBox(box);
}

}  // namespace
