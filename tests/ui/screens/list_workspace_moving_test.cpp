/*
 * Covers the two ways of reordering and transferring items: the Move mode, in which keys or a
 * click carry the selected item, and drag and drop. Move tests select a row, press the Move button
 * and then send input until Enter, a mouse release or a change of active window ends the mode.
 * Drag tests replace the platform's drag loop with a runner and send the enter, move and drop
 * events to the target themselves. The accepted drop action tells which cursor the target chose.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>
#include <QToolButton>

#include "list_workspace_support.h"
#include "support/session.h"
#include "ui/session/session.h"

using vxtest::items;
using vxtest::M;
using vxtest::MessageCatcher;
using Strings = std::vector<std::string>;

namespace {

class Moving : public vxtest::Workspaces {
protected:
    // Leaves the selection to the caller, since Move takes the item that is selected when it is
    // pressed.
    ListWorkspace* editing(const Strings& texts) {
        ListWorkspace* w = make(vxtest::screens().ParagraphNotepad, texts);
        w->setButtonBarVisible(true);
        w->setButtonVisible(ListWorkspace::Remove, true);
        w->setButtonVisible(ListWorkspace::Move, true);
        return w;
    }
    // A real click rather than a call to the handler, so that the button's checked state changes
    // as it does for a user; several tests read it.
    void move(ListWorkspace* w) { QTest::mouseClick(w->button(ListWorkspace::Move), Qt::LeftButton); }
};

TEST_F(Moving, ArrowKeysCarryTheItemAndEnterEndsTheMove) {
    ListWorkspace* w = editing({"A", "B", "C", "D"});
    w->setSelectedIndex(1);
    move(w);
    EXPECT_TRUE(w->hintBarVisible());
    w->focusList();
    // B goes from row 1 to 2 to 3, while C and D each shift up by one. The selection travels along
    // with it.
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Down);
    EXPECT_EQ(items(w), Strings({"A", "C", "D", "B"}));
    EXPECT_EQ(w->selectedIndex(), 3);
    key(w, Qt::Key_Return);
    EXPECT_FALSE(w->moveInProgress());
    EXPECT_FALSE(w->hintBarVisible());
    EXPECT_FALSE(w->button(ListWorkspace::Move)->isChecked());
    // After the move the keys only select.
    key(w, Qt::Key_Up);
    EXPECT_EQ(items(w), Strings({"A", "C", "D", "B"}));
}

TEST_F(Moving, HomeAndEndCarryTheItemToEitherEnd) {
    ListWorkspace* w = editing({"A", "B", "C", "D"});
    w->setSelectedIndex(2);
    move(w);
    // C goes from row 2 to row 0, and End then takes it to row 3 within the same move, as no Enter
    // came in between.
    key(w, Qt::Key_Home);
    EXPECT_EQ(items(w), Strings({"C", "A", "B", "D"}));
    key(w, Qt::Key_End);
    EXPECT_EQ(items(w), Strings({"A", "B", "D", "C"}));
}

TEST_F(Moving, AClickCarriesTheItemThereAndTheReleaseEndsTheMove) {
    ListWorkspace* w = editing({"A", "B", "C"});
    w->setSelectedIndex(2);
    move(w);
    // C is carried from row 2 to row 0, pushing A and B down. No Enter is needed, because letting
    // go of the mouse ends the move.
    click(w, 0);
    EXPECT_EQ(items(w), Strings({"C", "A", "B"}));
    EXPECT_FALSE(w->moveInProgress());
    EXPECT_FALSE(w->hintBarVisible());
}

TEST_F(Moving, MovingTheTerminalMarkerLeavesANewOne) {
    ListWorkspace* w = editing({"A", M, "B", M});
    w->setSelectedIndex(3);
    move(w);
    // The marker goes from row 3 to row 2, in front of B. The list would then end in B, so a new
    // marker is appended and four items become five.
    key(w, Qt::Key_Up);
    EXPECT_EQ(items(w), Strings({"A", M, M, "B", M}));
}

TEST_F(Moving, MoveWithoutSelectionIsRefusedAndReleased) {
    ListWorkspace* w = editing({"A", "B"});
    MessageCatcher messages;
    // The click itself checks the button, so refusing the move also has to release it again.
    move(w);
    EXPECT_EQ(messages.seen(), (std::vector<std::pair<std::string, std::string>>{
                                   {"Select an item first by clicking on it or using the arrow keys.",
                                    "No item selected"}}));
    EXPECT_FALSE(w->button(ListWorkspace::Move)->isChecked());
    EXPECT_FALSE(w->moveInProgress());
}

TEST_F(Moving, PressingMoveAgainRestartsAtTheSelectedItem) {
    ListWorkspace* w = editing({"A", "B", "C"});
    w->setSelectedIndex(0);
    move(w);
    key(w, Qt::Key_Down);  // B, A, C
    // With no row left to carry, selecting row 2 just selects: the list stays B, A, C. Otherwise
    // the change of selection would drag A along.
    w->MoveFrom = -1;
    w->setSelectedIndex(2);
    // A second click on a checked button would normally release it. Here it has to stay checked,
    // with C at row 2 as the new item to move.
    move(w);
    EXPECT_TRUE(w->button(ListWorkspace::Move)->isChecked());
    EXPECT_EQ(w->MoveFrom, 2);
    key(w, Qt::Key_Up);
    EXPECT_EQ(items(w), Strings({"B", "C", "A"}));
}

TEST_F(Moving, ActivationEndsAMoveAltogether) {
    // A second window is needed so that the list can lose its activation and get it back.
    ListWorkspace* other = make(vxtest::screens().WritingNotepad, {"x"});
    ListWorkspace* w = editing({"A", "B"});
    w->bringToFront();
    w->setSelectedIndex(0);
    move(w);
    // The list is left in the middle of a move and then activated again, after which no trace of
    // the mode may remain.
    other->bringToFront();
    w->bringToFront();
    EXPECT_FALSE(w->moveInProgress());
    EXPECT_FALSE(w->button(ListWorkspace::Move)->isChecked());
    EXPECT_FALSE(w->hintBarVisible());
}

// ---------------------------------------------------------------- dragging

class Dragging : public vxtest::Workspaces {
protected:
    void SetUp() override {
        Workspaces::SetUp();
        wn = make(vxtest::screens().WritingNotepad, {"One.", "Two.", "Three."});
        pn = make(vxtest::screens().ParagraphNotepad, {"Topic."});
        // Side by side without overlap, so that neither list covers the other.
        wn->setGeometry(0, 0, 300, 300);
        pn->setGeometry(300, 0, 300, 300);
        wn->setButtonBarVisible(true);
        wn->setButtonVisible(ListWorkspace::Pick, true);
        wn->setDraggable(true);
        pn->setDraggable(true);
    }
    void TearDown() override {
        // The runner is static and outlives the test, while the one set by dragFrom refers to that
        // function's local variables. It has to be cleared before another test could start a drag.
        ListWorkspace::setDragRunner({});
        Workspaces::TearDown();
    }
    // Delivers a drag of `mime` over `target` at `pos` and drops it there, as
    // the platform does; the action the target accepted, or IgnoreAction.
    static Qt::DropAction deliver(ListWorkspace* target, QMimeData* mime, QPoint pos) {
        QWidget* vp = target->list()->viewport();
        // Offers all three actions so that the target's choice is visible: the tests expect Copy
        // over another list, Move over the list's own, and Link where cursor 3 is configured.
        const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
        QDragEnterEvent enter(pos, offered, mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &enter);
        // A target that refuses the enter event gets no move or drop event, so the later steps are
        // skipped.
        if (!enter.isAccepted()) return Qt::IgnoreAction;
        QDragMoveEvent over(pos, offered, mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &over);
        if (!over.isAccepted()) return Qt::IgnoreAction;
        // Taken from the move event, where the target settles on its action. The drop event below
        // just tells whether the drop was accepted as well.
        const Qt::DropAction accepted = over.dropAction();
        QDropEvent drop(QPointF(pos), offered, mime, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &drop);
        return drop.isAccepted() ? accepted : Qt::IgnoreAction;
    }
    // Presses on `row` of `source` and moves the mouse far enough to start a
    // drag; the drag is handed to `runner` instead of the platform.
    bool dragFrom(ListWorkspace* source, QPoint from, const std::function<void(QDrag*)>& runner) {
        bool started = false;
        // Stands in for the platform's drag loop, which would block waiting for real mouse input.
        ListWorkspace::setDragRunner([&](QDrag* d) {
            started = true;
            runner(d);
        });
        QWidget* vp = source->list()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // Built by hand so that the left button counts as held during the move. The step of 20 and
        // 10 pixels adds up to 30, beyond Qt's default drag distance of 10.
        QMouseEvent moveEv(QEvent::MouseMove, QPointF(from + QPoint(20, 10)), vp->mapToGlobal(QPointF(from + QPoint(20, 10))),
                           Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &moveEv);
        // Balances the press, so that no button counts as held once the drag is over.
        QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(20, 10));
        return started;
    }
    ListWorkspace* wn = nullptr;
    ListWorkspace* pn = nullptr;
};

TEST_F(Dragging, ASentenceDraggedToTheOtherNotepadGoesToItsEnd) {
    Qt::DropAction accepted = Qt::IgnoreAction;
    QPixmap otherCursor;
    // The delivery happens inside the runner because the QDrag owns the mime data, which may be
    // gone once the drag has ended.
    ASSERT_TRUE(dragFrom(wn, itemCentre(wn, 1), [&](QDrag* d) {
        otherCursor = d->dragCursor(Qt::CopyAction);
        accepted = deliver(pn, d->mimeData(), QPoint(10, 5));
    }));
    EXPECT_EQ(accepted, Qt::CopyAction);  // over another list: cursor 2
    EXPECT_FALSE(otherCursor.isNull());
    EXPECT_EQ(items(pn), Strings({"Topic.", "Two."}));
    EXPECT_EQ(items(wn), Strings({"One.", "Three."}));
    EXPECT_TRUE(wn->undoEnabled());
    EXPECT_FALSE(wn->buttonVisible(ListWorkspace::Pick));  // the engine's wait for a pick ends
}

TEST_F(Dragging, BackIntoTheWritingNotepadAndOwnListWithoutMoveChangesNothing) {
    pn->items().append("Four.");
    pn->setSelectedIndex(1);
    // "Four." comes back at the end of the writing notepad wherever it is dropped; the position
    // near the top has no influence.
    EXPECT_EQ(deliver(wn, pn->dragMimeData(), QPoint(5, 5)), Qt::CopyAction);
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Three.", "Four."}));
    wn->setSelectedIndex(0);
    // Accepted and yet without effect: the list takes its own item, but Move is not shown, so the
    // order stays.
    EXPECT_EQ(deliver(wn, wn->dragMimeData(), QPoint(5, 40)), Qt::MoveAction);  // own list: cursor 1
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Three.", "Four."}));
}

TEST_F(Dragging, APickedItemIsRefused) {
    ListWorkspace* pre = make(vxtest::screens().PreBox, {"Topic."}, {1});
    pre->setDraggable(true);
    pre->setSelectedIndex(0);
    MessageCatcher messages;
    deliver(pn, pre->dragMimeData(), QPoint(5, 5));
    // Polls for the message because it need not have appeared by the time the drop returns.
    ASSERT_TRUE(vxtest::waitUntil([&] { return !messages.seen().empty(); }));
    EXPECT_EQ(messages.texts(), Strings({"That item was previously picked."}));
    EXPECT_EQ(items(pn), Strings({"Topic."}));
    EXPECT_EQ(items(pre), Strings({"Topic."}));
}

TEST_F(Dragging, FromAnEmptyPartOfTheListNothingStartsOrChanges) {
    wn->setSelectedIndex(0);
    // Five pixels above the viewport's bottom edge, below the three items. Row 0 is selected, so
    // this shows that a drag needs an item under the mouse and not merely a selection.
    EXPECT_FALSE(dragFrom(wn, QPoint(10, wn->list()->viewport()->height() - 5), [](QDrag*) {}));
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Three."}));
    EXPECT_EQ(items(pn), Strings({"Topic."}));
    // Nothing selected in the source: the drop carries nothing.
    wn->setSelectedIndex(-1);
    deliver(pn, wn->dragMimeData(), QPoint(5, 5));
    EXPECT_EQ(items(pn), Strings({"Topic."}));
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Three."}));
}

TEST_F(Dragging, ListsNotSetUpForDraggingAndForeignDataAreRefused) {
    // This list is not made draggable, which is why it refuses an item that the notepads would
    // accept.
    ListWorkspace* pre = make(vxtest::screens().PreBox, {"idea"});
    wn->setSelectedIndex(0);
    EXPECT_EQ(deliver(pre, wn->dragMimeData(), QPoint(5, 5)), Qt::IgnoreAction);
    QMimeData foreign;
    // Text equal to an existing item does not make the data a list item, and neither does the
    // custom payload below.
    foreign.setText("One.");
    foreign.setData("application/x-vexum-list-item", "1:2");
    EXPECT_EQ(deliver(pn, &foreign, QPoint(5, 5)), Qt::IgnoreAction);
    // A workspace that is gone is no source either.
    QMimeData* stale = pre->dragMimeData();
    delete pre;
    EXPECT_EQ(deliver(pn, stale, QPoint(5, 5)), Qt::IgnoreAction);
    // No QDrag ever took this data over, so the test has to free it.
    delete stale;
    EXPECT_EQ(items(pn), Strings({"Topic."}));
    EXPECT_EQ(items(wn), Strings({"One.", "Two.", "Three."}));
}

// One drop inside a list of A, B, C and D: the dragged row, the place it is let go, and the
// resulting order.
struct DropCase {
    const char* name;
    int dragged;
    int ontoRow;     // -1: below the last item
    int yInRow;      // pixels below the row's top
    Strings after;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropWithin : public Dragging, public ::testing::WithParamInterface<DropCase> {};

// Within the paragraph notepad while Move is shown: the item lands directly
// after the one it is dropped on.
TEST_P(DropWithin, LandsAfterTheItemDroppedOn) {
    const DropCase& c = GetParam();
    // Replaces the fixture's "Topic." so that rows and letters match the cases.
    pn->items().clear();
    for (const char* t : {"A", "B", "C", "D"}) pn->items().append(t);
    pn->setButtonBarVisible(true);
    pn->setButtonVisible(ListWorkspace::Move, true);
    // The second argument sets the cursor used over the list's own items, and so the action
    // expected below is Link instead of Move.
    pn->setDraggable(true, 3);
    // Row heights settle with the layout, and the drop position below is computed from 16 pixels a
    // row, so the test waits until that holds.
    vxtest::waitUntil([&] { return pn->list()->visualItemRect(pn->list()->item(3)).height() == 16; });
    // Rows are 16 high; the rule counts from 7 pixels down.
    const int y = c.ontoRow < 0 ? 7 + 4 * 16 + 10 : c.ontoRow * 16 + c.yInRow;
    Qt::DropAction accepted = Qt::IgnoreAction;
    ASSERT_TRUE(dragFrom(pn, itemCentre(pn, c.dragged), [&](QDrag* d) {
        accepted = deliver(pn, d->mimeData(), QPoint(10, y));
    }));
    EXPECT_EQ(accepted, Qt::LinkAction);  // the configured cursor 3 stays
    EXPECT_EQ(items(pn), c.after);
    EXPECT_FALSE(pn->moveInProgress());
}

// C dropped on B already follows it, so nothing changes; D dropped on B lands between B and C.
// Moving A down onto C removes A first, so the rows shift and the result is B, C, A, D. A drop at
// 3 pixels puts C in front of A, the one case that lands before an item.
INSTANTIATE_TEST_SUITE_P(
    Rows, DropWithin,
    ::testing::Values(DropCase{"onto_the_item_directly_above", 2, 1, 10, {"A", "B", "C", "D"}},
                      DropCase{"onto_the_item_two_above", 3, 1, 10, {"A", "B", "D", "C"}},
                      DropCase{"downward_onto_a_later_item", 0, 2, 10, {"B", "C", "A", "D"}},
                      DropCase{"below_the_last_item", 1, -1, 0, {"A", "C", "D", "B"}},
                      DropCase{"top_of_the_list_moving_upward", 2, 0, 3, {"C", "A", "B", "D"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
