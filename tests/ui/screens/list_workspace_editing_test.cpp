/*
 * Checks how sentences travel between the writing and the paragraph notepad through Pick, Undo and
 * Remove, and when each of these is refused. A sentence that changes lists is appended to the end
 * of the other one, and Undo takes the last sentence of the paragraph back the same way. Button
 * visibility is part of the state: a completed pick hides Pick, and Done hides both itself and
 * Pick. Refusals are read from a MessageCatcher as pairs of text and caption.
 */
#include <gtest/gtest.h>

#include <QToolButton>

#include "list_workspace_support.h"
#include "support/session.h"
#include "ui/session/session.h"

using vxtest::items;
using vxtest::M;
using vxtest::MessageCatcher;
using Strings = std::vector<std::string>;

namespace {

// Pick and Remove refuse a missing selection with this same text.
const std::string NoItem = "Select an item first by clicking on it or using the arrow keys.";

class Editing : public vxtest::Workspaces {
protected:
    // The two notepads of the pick steps.
    void notepads(const Strings& writing, const Strings& paragraph) {
        // Pick, Undo and Remove are called without naming a target list, so both notepads have to
        // be in their slots before a test takes its first step.
        wn = make(vxtest::screens().WritingNotepad, writing);
        pn = make(vxtest::screens().ParagraphNotepad, paragraph);
        wn->setButtonBarVisible(true);
        // Shown on the writing notepad alone. Tests that press buttons of the paragraph notepad
        // have to show them first.
        for (auto b : {ListWorkspace::Undo, ListWorkspace::Pick, ListWorkspace::How}) wn->setButtonVisible(b, true);
    }
    ListWorkspace* wn = nullptr;
    ListWorkspace* pn = nullptr;
};

TEST_F(Editing, PickCarriesTheSentenceToTheParagraphAndUndoBringsItBackToTheEnd) {
    notepads({"One.", "Two.", "Three.", "Four."}, {"Topic."});
    wn->setSelectedIndex(2);
    QTest::mouseClick(wn->button(ListWorkspace::Pick), Qt::LeftButton);
    EXPECT_EQ(items(pn), Strings({"Topic.", "Three."}));
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Four."}));
    EXPECT_FALSE(wn->buttonVisible(ListWorkspace::Pick));
    EXPECT_TRUE(wn->undoEnabled());
    // "Three." was at row 2 and comes back at row 3: Undo appends and does not restore the old
    // position.
    QTest::mouseClick(wn->button(ListWorkspace::Undo), Qt::LeftButton);
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Four.", "Three."}));
    EXPECT_EQ(items(pn), Strings({"Topic."}));
    // Only the topic sentence is left: nothing more to take back.
    EXPECT_FALSE(wn->undoEnabled());
}

TEST_F(Editing, EnterPicksAndCtrlZUndoesEvenWhileUndoIsHidden) {
    notepads({"One.", "Two."}, {"Topic.", "Zero."});
    // Hiding the button takes away the mouse route only. Whether Ctrl+Z works depends on
    // undoEnabled, as the last press below shows.
    wn->setButtonVisible(ListWorkspace::Undo, false);
    wn->setSelectedIndex(0);
    key(wn, Qt::Key_Return);
    EXPECT_EQ(items(pn), Strings({"Topic.", "Zero.", "One."}));
    key(wn, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(items(pn), Strings({"Topic.", "Zero."}));
    EXPECT_EQ(items(wn), Strings({"Two.", "One."}));
    EXPECT_TRUE(wn->undoEnabled());  // "Zero." can still come back
    key(wn, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(wn->undoEnabled());
    // Disabled, Ctrl+Z does nothing.
    key(wn, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(items(pn), Strings({"Topic."}));
}

TEST_F(Editing, UndoWithAnEmptyParagraphLeavesTheListsAlone) {
    notepads({"One."}, {});
    // Switched on by hand, since an empty paragraph would not normally offer Undo. The call finds
    // nothing to take back and switches it off again.
    wn->setUndoEnabled(true);
    wn->UndoBClick();
    EXPECT_EQ(items(wn), Strings({"One."}));
    EXPECT_TRUE(items(pn).empty());
    EXPECT_FALSE(wn->undoEnabled());
}

TEST_F(Editing, DoubleClickPicksOnlyWhilePickIsShown) {
    notepads({"One.", "Two."}, {"Topic."});
    wn->setButtonVisible(ListWorkspace::Pick, false);
    // The same double click is sent twice, to the viewport because item positions are measured
    // there; between the two only the visibility of Pick changes.
    QTest::mouseDClick(wn->list()->viewport(), Qt::LeftButton, {}, itemCentre(wn, 1));
    EXPECT_EQ(items(wn), Strings({"One.", "Two."}));
    wn->setButtonVisible(ListWorkspace::Pick, true);
    QTest::mouseDClick(wn->list()->viewport(), Qt::LeftButton, {}, itemCentre(wn, 1));
    EXPECT_EQ(items(pn), Strings({"Topic.", "Two."}));
}

TEST_F(Editing, PickRefusesAPickedItemAndAMissingSelection) {
    ListWorkspace* pre = make(vxtest::screens().PreBox, {"Topic.", "idea"}, {1, 0});
    pre->setButtonBarVisible(true);
    pre->setButtonVisible(ListWorkspace::Pick, true);
    MessageCatcher messages;
    // Nothing is selected yet, so this gives the first message; row 0, already picked, gives the
    // second.
    pre->PickBClick();
    pre->setSelectedIndex(0);
    pre->PickBClick();
    ASSERT_EQ(messages.seen().size(), 2u);
    EXPECT_EQ(messages.seen()[0], std::make_pair(NoItem, std::string("No item selected")));
    EXPECT_EQ(messages.seen()[1],
              std::make_pair(std::string("That item was previously picked."),
                             std::string("Can't select the same item twice")));
    EXPECT_TRUE(pre->buttonVisible(ListWorkspace::Pick));  // the script engine keeps waiting
    // A free idea is chosen: Pick hides, the selection stays for the engine.
    pre->setSelectedIndex(1);
    key(pre, Qt::Key_Return);
    EXPECT_FALSE(pre->buttonVisible(ListWorkspace::Pick));
    EXPECT_EQ(pre->selectedIndex(), 1);
    // Unlike a pick in the writing notepad, one in the pre box carries nothing away: the idea
    // stays in its list.
    EXPECT_EQ(items(pre), Strings({"Topic.", "idea"}));
}

// One removal: the paragraph notepad's texts, the zero-based row to remove, and both lists
// afterwards. The writing notepad starts with "W." in each case.
struct RemoveCase {
    const char* name;
    Strings paragraph;
    int selected;
    Strings paragraphAfter;
    Strings writingAfter;
};
// GoogleTest finds this overload by the argument's type and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

// Inherits the notepads from the fixture and GetParam from the interface, so a case needs no setup
// of its own.
class Remove : public Editing, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(Remove, FromTheParagraphNotepad) {
    const RemoveCase& c = GetParam();
    notepads({"W."}, c.paragraph);
    pn->setButtonBarVisible(true);
    pn->setButtonVisible(ListWorkspace::Remove, true);
    pn->setSelectedIndex(c.selected);
    QTest::mouseClick(pn->button(ListWorkspace::Remove), Qt::LeftButton);
    EXPECT_EQ(items(pn), c.paragraphAfter);
    EXPECT_EQ(items(wn), c.writingAfter);
}

// The position of a marker decides its fate. In A, M, B, M the one at row 1 vanishes, while the
// one at row 3 is put back because the text would otherwise end without it. A marker that is the
// whole list is not put back, and in no case here does a marker reach the writing notepad.
INSTANTIATE_TEST_SUITE_P(
    Cases, Remove,
    ::testing::Values(
        RemoveCase{"sentence_goes_to_the_writing_notepad", {"A.", "B.", "C."}, 1, {"A.", "C."}, {"W.", "B."}},
        RemoveCase{"marker_is_deleted_without_trace", {"A.", M, "B.", M}, 1, {"A.", "B.", M}, {"W."}},
        RemoveCase{"terminal_marker_comes_back", {"A.", M, "B.", M}, 3, {"A.", M, "B.", M}, {"W."}},
        RemoveCase{"last_sentence_before_terminal_marker", {"A.", M, "B.", M}, 2, {"A.", M, M}, {"W.", "B."}},
        RemoveCase{"only_marker_leaves_an_empty_list", {M}, 0, {}, {"W."}},
        RemoveCase{"only_sentence_of_a_list", {"A."}, 0, {}, {"W.", "A."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editing, RemoveWithoutSelectionIsRefusedAndElsewhereDoesNothing) {
    notepads({"W."}, {"A."});
    MessageCatcher messages;
    pn->DeleteBClick();
    EXPECT_EQ(messages.texts(), Strings({NoItem}));
    // In the pre box Remove has no effect even with an item selected, and it must not touch the
    // notepad either.
    ListWorkspace* pre = make(vxtest::screens().PreBox, {"idea"});
    pre->setSelectedIndex(0);
    pre->DeleteBClick();
    EXPECT_EQ(items(pre), Strings({"idea"}));
    EXPECT_EQ(items(pn), Strings({"A."}));
}

TEST_F(Editing, RemoveInTheWritingNotepadCarriesTheSentenceToTheParagraph) {
    notepads({"W1.", "W2."}, {"Topic."});
    // Remove also works in the other direction: from here the sentence goes to the end of the
    // paragraph.
    wn->setSelectedIndex(0);
    wn->DeleteBClick();
    EXPECT_EQ(items(wn), Strings({"W2."}));
    EXPECT_EQ(items(pn), Strings({"Topic.", "W1."}));
}

TEST_F(Editing, DoneAndEscapeHidePickAndDone) {
    ListWorkspace* pre = make(vxtest::screens().PreBox, {"Topic.", "idea"}, {1, 0});
    pre->setButtonBarVisible(true);
    pre->setButtonVisible(ListWorkspace::Pick, true);
    pre->setButtonVisible(ListWorkspace::Done, true);
    // Escape acts as Done, but just while Done is shown.
    key(pre, Qt::Key_Escape);
    EXPECT_FALSE(pre->buttonVisible(ListWorkspace::Pick));
    EXPECT_FALSE(pre->buttonVisible(ListWorkspace::Done));
    // Escape does nothing once Done is gone.
    pre->setButtonVisible(ListWorkspace::Pick, true);
    key(pre, Qt::Key_Escape);
    EXPECT_TRUE(pre->buttonVisible(ListWorkspace::Pick));
}

TEST_F(Editing, EveryButtonButDoneRefusesWhileMoving) {
    notepads({"W."}, {"A.", "B."});
    // Shows all eight buttons, because a click on a hidden one would not be a fair test of the
    // refusal.
    for (auto b : {ListWorkspace::Add, ListWorkspace::Edit, ListWorkspace::Remove, ListWorkspace::Move, ListWorkspace::Undo, ListWorkspace::Pick,
                   ListWorkspace::Done, ListWorkspace::How})
        pn->setButtonVisible(b, true);
    pn->setButtonBarVisible(true);
    // A disabled Undo would ignore the click and give no message, leaving five instead of six.
    pn->setUndoEnabled(true);
    pn->setSelectedIndex(0);
    QTest::mouseClick(pn->button(ListWorkspace::Move), Qt::LeftButton);
    // Stops the test here if no move has begun: the click on Add below would then open its box and
    // wait for an answer that nobody gives.
    ASSERT_TRUE(pn->moveInProgress());
    MessageCatcher messages;
    for (auto b : {ListWorkspace::Add, ListWorkspace::Edit, ListWorkspace::Remove, ListWorkspace::Undo, ListWorkspace::Pick, ListWorkspace::How})
        QTest::mouseClick(pn->button(b), Qt::LeftButton);
    ASSERT_EQ(messages.seen().size(), 6u);
    for (const auto& m : messages.seen())
        EXPECT_EQ(m, std::make_pair(std::string("Press Enter to end Move."), std::string("Move in progress")));
    EXPECT_EQ(items(pn), Strings({"A.", "B."}));
    EXPECT_EQ(items(wn), Strings({"W."}));
    EXPECT_TRUE(pn->moveInProgress());
    // Done is the one button that still works during a move. It ends the move, releases the Move
    // button, and hides the hint bar and itself.
    QTest::mouseClick(pn->button(ListWorkspace::Done), Qt::LeftButton);
    EXPECT_FALSE(pn->moveInProgress());
    EXPECT_FALSE(pn->button(ListWorkspace::Move)->isChecked());
    EXPECT_FALSE(pn->hintBarVisible());
    EXPECT_FALSE(pn->buttonVisible(ListWorkspace::Done));
}

}  // namespace
