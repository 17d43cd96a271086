/*
 * Drives the Add, Edit and How buttons of a list workspace together with the boxes they open.
 * AddBClick and EditBClick return after their box has been answered, so each such test first arms
 * whenItemInputBoxOpens and the answer then runs from inside the click. Boxes and lists are
 * reached through the shared slots of vxtest::screens(), and an empty slot means that no such box
 * is open. The last tests cover how an open input box limits selection and shifts the placement of
 * the list.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>

#include "list_workspace_support.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

using vxtest::items;
using vxtest::M;
using vxtest::MessageCatcher;
using vxtest::waitUntil;
using Strings = std::vector<std::string>;

namespace {

// Runs `answer` on the item input box as soon as Add or Edit has opened it.
void whenItemInputBoxOpens(std::function<void(InstructionBox*)> answer) {
    // Polls instead of acting once, because the box does not exist yet when the test arms this;
    // the timer fires from the event loop that runs while the click waits for its answer.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (InstructionBox* box = vxtest::screens().ItemInputBox) {
            // Stopped before the answer runs: typing and clicking can process events, and a timer
            // still ticking could then answer the same box twice. Deletion is deferred because
            // this code is running inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            answer(box);
        }
    });
    timer->start();
}

// Types at the cursor without clearing what is there. A test that wants to replace the text
// selects all of it first; one that wants to extend it, as " too" does with "B.", leaves it alone.
void typeAndPressOK(InstructionBox* box, const QString& text) {
    QTest::keyClicks(box->Memo, text);
    QTest::mouseClick(box->PressB, Qt::LeftButton);
}

// Adds an instruction box across the top of the client area, 125 pixels high. The placement test
// measures from its lower edge.
class WithBoxes : public vxtest::Workspaces {
protected:
    void SetUp() override {
        Workspaces::SetUp();
        auto* ib = new InstructionBox(vxtest::session());
        vxtest::screens().InstructionBox = ib;
        ib->setGeometry(0, 0, game->mdiArea()->viewport()->width(), 125);
    }
};

TEST_F(WithBoxes, AddAppendsTheTrimmedTextAndASecondAddOnlyRaisesTheBox) {
    // The last list given to make sets the picked flags, so "Topic." starts as picked. The item
    // added later must start with flag 0.
    ListWorkspace* w = make(vxtest::screens().PreBox, {"Topic."}, {1});
    w->setWindowTitle("Supporting ideas");
    std::string caption;
    // Starts as false so that the test also fails if the answer never gets to run.
    bool secondOpenedNothing = false;
    whenItemInputBoxOpens([&](InstructionBox* box) {
        caption = box->windowTitle().toStdString();
        // A QPointer clears itself when its box is destroyed, so a new box at the same address
        // could not pass for the first one.
        QPointer<InstructionBox> first(box);
        w->AddBClick();  // returns at once: the one box is brought forward
        secondOpenedNothing = vxtest::screens().ItemInputBox == first;
        typeAndPressOK(box, " x ");
    });
    w->AddBClick();
    EXPECT_EQ(caption, "Add - Supporting ideas");
    EXPECT_TRUE(secondOpenedNothing);
    EXPECT_EQ(items(w), Strings({"Topic.", "x"}));
    EXPECT_EQ(w->itemPicked(1), 0);
    // The slot must be empty again once the click returns. A box left in it would be answered at
    // once by the next whenItemInputBoxOpens, before the new one had opened.
    EXPECT_TRUE(vxtest::screens().ItemInputBox.isNull());
}

TEST_F(WithBoxes, EscapeInTheItemInputBoxAddsNothing) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"Topic."});
    whenItemInputBoxOpens([](InstructionBox* box) {
        QTest::keyClicks(box->Memo, "idea");
        QTest::keyClick(box->Memo, Qt::Key_Escape);
    });
    w->AddBClick();
    EXPECT_EQ(items(w), Strings({"Topic."}));
}

TEST_F(WithBoxes, EditOfAPickedItemChangesItsTextAndKeepsItPicked) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"Topic.", "idea"}, {1, 0});
    w->setWindowTitle("Ideas");
    w->setSelectedIndex(0);
    std::string shownText, caption;
    whenItemInputBoxOpens([&](InstructionBox* box) {
        shownText = GetInputText(box);
        caption = box->windowTitle().toStdString();
        // Without the selection the typed text would join "Topic." instead of replacing it.
        box->Memo->selectAll();
        typeAndPressOK(box, "New topic.");
    });
    w->EditBClick();
    EXPECT_EQ(shownText, "Topic.");
    EXPECT_EQ(caption, "Edit - Ideas");
    EXPECT_EQ(items(w), Strings({"New topic.", "idea"}));
    EXPECT_EQ(w->itemPicked(0), 1);
}

// While the box is open the list stays usable; the answer goes to the item
// that was edited, wherever it went, and nowhere once it is gone.
TEST_F(WithBoxes, EditFollowsTheEditedItemAndDropsTheAnswerWhenItIsGone) {
    // Must exist although nothing here edits it: a sentence removed from the paragraph notepad
    // lands in this list.
    ListWorkspace* wn = make(vxtest::screens().WritingNotepad, {"W."});
    ListWorkspace* pn = make(vxtest::screens().ParagraphNotepad, {"A.", "B.", "C."});
    pn->setButtonBarVisible(true);
    pn->setButtonVisible(ListWorkspace::Move, true);
    pn->setSelectedIndex(0);
    // Runs while EditBClick is still waiting. Row 0 holds "B." by the time the answer arrives, so
    // writing back by the remembered row would change the wrong item.
    whenItemInputBoxOpens([&](InstructionBox* box) {
        pn->setSelectedIndex(0);
        pn->MoveBClick();
        key(pn, Qt::Key_End);  // A goes last: B, C, A
        // Ends the move before the box is answered; Move would otherwise still be in progress.
        key(pn, Qt::Key_Return);
        box->Memo->selectAll();
        typeAndPressOK(box, "Changed.");
    });
    pn->EditBClick();
    EXPECT_EQ(items(pn), Strings({"B.", "C.", "Changed."}));

    // The list is now B, C, Changed, so this second edit is of "B.". Its removal carries the old
    // text over, and "Lost." must turn up in neither list.
    pn->setSelectedIndex(0);
    whenItemInputBoxOpens([&](InstructionBox* box) {
        pn->setSelectedIndex(0);
        pn->DeleteBClick();  // B goes to the writing notepad
        box->Memo->selectAll();
        typeAndPressOK(box, "Lost.");
    });
    pn->EditBClick();
    EXPECT_EQ(items(pn), Strings({"C.", "Changed."}));
    EXPECT_EQ(items(wn), Strings({"W.", "B."}));
}

// Once the item input box is answered the student goes on with the keys in
// the list (arrows, Enter, Escape for Done), however the box was answered.
TEST_F(WithBoxes, AfterAddOrEditTheKeysGoToTheListAgain) {
    struct Case {
        const char* name;
        bool edit;
        std::function<void(InstructionBox*)> answer;
    };
    // The cases share one list and build on each other: Add makes it A, B, more; the first Edit
    // turns row 1 into "B. too"; Escape then leaves that as it is.
    const Case cases[] = {
        {"Add, OK", false, [](InstructionBox* box) { typeAndPressOK(box, "more"); }},
        {"Edit, OK", true, [](InstructionBox* box) { typeAndPressOK(box, " too"); }},
        {"Edit, Escape", true, [](InstructionBox* box) { QTest::keyClick(box->Memo, Qt::Key_Escape); }},
    };
    ListWorkspace* w = make(vxtest::screens().ParagraphNotepad, {"A.", "B."});
    for (const Case& c : cases) {
        // Row 1 is the same item in each round, since Add appends behind it.
        w->setSelectedIndex(1);
        w->focusList();
        whenItemInputBoxOpens(c.answer);
        if (c.edit) w->EditBClick();
        else w->AddBClick();
        EXPECT_TRUE(vxtest::screens().ItemInputBox.isNull()) << c.name;
        // Both checks are needed: the list's window can be active while the keyboard focus sits on
        // another widget.
        EXPECT_EQ(game->mdiArea()->activeSubWindow(), w) << c.name;
        EXPECT_EQ(game->focusWidget(), w->list()) << c.name;
    }
    EXPECT_EQ(items(w), Strings({"A.", "B. too", "more"}));
}

TEST_F(WithBoxes, EditRefusesNoSelectionAndMarkers) {
    ListWorkspace* w = make(vxtest::screens().ParagraphNotepad, {"A.", M});
    MessageCatcher messages;
    // Nothing is selected after make, which gives the first message. No answer is armed in this
    // test because a refused edit opens no box to wait for.
    w->EditBClick();
    w->setSelectedIndex(1);
    w->EditBClick();
    ASSERT_EQ(messages.seen().size(), 2u);
    EXPECT_EQ(messages.seen()[0], std::make_pair(std::string("Select an item to edit."), std::string("No text selected")));
    // Captioned with the program's title, not its file's name.
    EXPECT_EQ(messages.seen()[1], std::make_pair(std::string("You cannot edit a paragraph marker."), std::string("Vexum")));
    EXPECT_TRUE(vxtest::screens().ItemInputBox.isNull());
}

TEST_F(WithBoxes, HowShowsItsTextInOneYellowBoxSplitAtBackslashes) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"Topic."});
    w->setButtonBarVisible(true);
    // The literal holds two backslashes in a row. Each one ends a line, so the pair leaves an
    // empty line between the two sentences, three lines in all.
    w->setHowText("Keyboard: arrows.\\\\Mouse: double-click.");
    w->UsingBClick();
    w->UsingBClick();  // a second press replaces the box
    InstructionBox* how = vxtest::screens().HowToUseBox;
    ASSERT_TRUE(how);
    EXPECT_EQ(how->windowTitle(), "How to use");
    EXPECT_EQ(how->boxColor(), QColor(255, 255, 0));
    EXPECT_EQ(how->width(), 600);
    EXPECT_EQ(how->textLines(), QStringList({"Keyboard: arrows.", "", "Mouse: double-click."}));
    int boxes = 0;
    // The slot can hold just one pointer, so a box left over from the first press shows up only by
    // counting the windows with this title.
    for (QMdiSubWindow* sw : game->mdiArea()->subWindowList())
        if (auto* b = qobject_cast<InstructionBox*>(sw); b && b->windowTitle() == "How to use") ++boxes;
    EXPECT_EQ(boxes, 1);
}

TEST_F(WithBoxes, ChoosingWhileTheInputBoxIsOpenIsRefusedOncePerChange) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"One.", "Two.", "Three."});
    auto* input = new InstructionBox(vxtest::session());
    // Puts an input box in its slot directly, which is enough for the list to treat it as open
    // without waiting for typed input.
    vxtest::screens().InputBox = input;
    MakeInputBox(input);
    w->setSelectedIndex(0);
    w->focusList();
    MessageCatcher messages;
    // Two presses go from row 0 to 1 to 2. Each change brings one message, and the refusal does
    // not put the selection back.
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Down);
    ASSERT_EQ(messages.seen().size(), 2u);
    EXPECT_EQ(messages.seen()[0].first, "Close the input box first before trying to select another item.");
    EXPECT_EQ(w->selectedIndex(), 2);  // the new selection itself stays
    EXPECT_EQ(game->mdiArea()->activeSubWindow(), input);
}

TEST_F(WithBoxes, PlacementStartsUnderTheInputBoxWhenThereIsOne) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"A."});
    InstructionBox* ib = vxtest::screens().InstructionBox;
    const int clientHeight = game->mdiArea()->viewport()->height();
    // First round without an input box: the list begins at the lower edge of the instruction box
    // and takes the rest of the client height.
    w->PlaceFullWidth();
    EXPECT_EQ(w->y(), ib->y() + ib->height());
    EXPECT_EQ(w->height(), clientHeight - w->y());
    auto* input = new InstructionBox(vxtest::session());
    vxtest::screens().InputBox = input;
    MakeInputBox(input);
    // Sized before placing, because the list takes its top from the height the input box has at
    // that moment.
    SetBoxLines(input, 3);
    w->PlaceFullWidth();
    EXPECT_EQ(w->y(), input->y() + input->height());
    EXPECT_EQ(w->height(), clientHeight - w->y());
}

}  // namespace
