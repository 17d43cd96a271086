/*
 * Checks how list workspaces wrap, measure, store and draw their items, and how their windows
 * activate, close and place themselves. The wrapping tests call the layout functions directly and
 * need no window. The other tests run on the Workspaces fixture, which resets the shared session,
 * shows a game window and deletes it afterwards. They get a workspace mainly from make(), where
 * the window reference passed in also picks the lesson list behind it, and so the notepad
 * behaviour under test. Layout that settles only through the event loop is polled with
 * waitUntil().
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QFontMetrics>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "list_workspace_support.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/screens/workspace_boxes.h"
#include "ui/screens/workspace_delegate.h"

using vxtest::items;
using vxtest::M;
using vxtest::MessageCatcher;
using vxtest::waitUntil;
using Strings = std::vector<std::string>;

namespace {

// The indent of an item's first line. It differs from a plain blank, so it survives the remove('
// ') calls below and can still be checked for.
const QChar NoBreakSpace(0x00A0);

// Builds a passing list only to read its font, so the wrap table measures with the font the real
// list widget uses.
QFont listFont() { return WorkspaceList(nullptr).font(); }

// ---------------------------------------------------------------- wrapping

TEST(ItemWrapping, ShortItemIsOneIndentedLine) {
    const QStringList lines = vx::wrapItemLines("A dog.", 400, vx::itemFont(QFont(), false));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], NoBreakSpace + QString("A dog."));
    // One line is 16 pixels high; the later tests count on 16 for each further line.
    EXPECT_EQ(WorkspaceItemDelegate::itemHeight("A dog.", 400, QFont()), 16);
}

TEST(ItemWrapping, ThreeLinesAreFortyEightHighAndOnlyTheFirstIsIndented) {
    const QFont font = vx::itemFont(QFont(), false);
    const QString text = "word word word word word word";
    // Room for the indent and two words on a line.
    const int width = vx::itemTextWidth(NoBreakSpace + QString("word word"), font) + 8;
    // Six words at two to a line make three lines. The blank at each break belongs to neither
    // line, and three lines of 16 pixels give the height of 48.
    const QStringList lines = vx::wrapItemLines(text, width, font);
    EXPECT_EQ(lines, QStringList({NoBreakSpace + QString("word word"), "word word", "word word"}));
    EXPECT_EQ(WorkspaceItemDelegate::itemHeight(text, width, QFont()), 48);
}

struct WrapCase {
    const char* name;
    QString text;
    int width;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

// Whatever the width, wrapping ends, loses no character, shows no empty line,
// and every line but a one-character one fits beside the margin.
TEST_P(WrapTable, EndsAndKeepsEveryCharacter) {
    const WrapCase& c = GetParam();
    const QFont font = vx::itemFont(listFont(), false);
    const QFontMetrics fm(font);
    const QStringList lines = vx::wrapItemLines(c.text, c.width, font);
    // A list without lines would pass the loop below unchecked, so it is ruled out first.
    ASSERT_FALSE(lines.isEmpty());
    QString joined;
    for (const QString& l : lines) {
        QString shown = l;
        // Both kinds of blank go, so a line holding nothing but the indent or spaces counts as
        // empty.
        shown.remove(' ').remove(NoBreakSpace);
        EXPECT_FALSE(shown.isEmpty()) << c.name;
        // A single character cannot be split further, so it may stick out. Without this exception
        // the widths 0 and 3 could not pass.
        if (shown.size() > 1) {
            EXPECT_LE(fm.horizontalAdvance(l) + vx::ItemTextMargin, c.width) << c.name;
        }
        joined += l;
    }
    // Wrapping may drop the blanks at its breaks, so plain blanks are taken out of both sides
    // before comparing. The no-break blank stays in, which proves that the indent appears once and
    // at the very front.
    QString expected = NoBreakSpace + c.text;
    expected.remove(' ');
    joined.remove(' ');
    EXPECT_EQ(joined, expected) << c.name;
    EXPECT_EQ(WorkspaceItemDelegate::itemHeight(c.text, c.width, listFont()), 16 * lines.size());
}

// No blank to break at, so the wrapping has to cut inside the word.
const QString LongWord = QString(120, 'm');
// 22 copies of 24 characters make 528; the cut at 512 ends in "The dog " and trimming takes the
// last blank, leaving 511 characters, just within the 512 an item can hold.
const QString Sentence512 = QString("The dog barks at night. ").repeated(22).left(512).trimmed();

INSTANTIATE_TEST_SUITE_P(
    Widths, WrapTable,
    ::testing::Values(WrapCase{"word wider than the list", LongWord, 200},
                      WrapCase{"long word between short ones", "a " + LongWord + " end", 150},
                      WrapCase{"list narrower than the margin", "ab cd", 3},
                      WrapCase{"list of no width", "ab cd", 0},
                      WrapCase{"full-length sentence, narrow", Sentence512, 120},
                      WrapCase{"full-length sentence, wide", Sentence512, 900},
                      WrapCase{"double blanks", "one  two   three", 40}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so "list of no
        // width" becomes "list_of_no_width". Names that differ only in other characters would
        // become equal and be rejected.
        std::string n = info.param.name;
        // The cast in the loop matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ---------------------------------------------------------------- items

class Items : public vxtest::Workspaces {};

// Blank and empty texts are refused with false and add nothing, so three of the first five calls
// leave an item: "first", "x" and the long one.
TEST_F(Items, AreStoredTrimmedAtMost512AndNeverEmpty) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {});
    EXPECT_TRUE(w->items().append("  x \t"));
    EXPECT_FALSE(w->items().append("   "));
    EXPECT_FALSE(w->items().append(""));
    // Too long a text is not refused but cut: 600 characters go in and 512 are stored.
    EXPECT_TRUE(w->items().append(std::string(600, 'a')));
    EXPECT_TRUE(w->items().insert(0, "first", 1));
    ASSERT_EQ(w->count(), 3);
    EXPECT_EQ(w->itemText(0), "first");
    EXPECT_EQ(w->itemPicked(0), 1);
    EXPECT_EQ(w->itemText(1), "x");
    EXPECT_EQ(w->itemText(2).size(), 512u);
    // The marker is an ordinary one-character item, recognised by its text; it passes the trimming
    // unharmed.
    EXPECT_TRUE(w->items().append(M));
    EXPECT_TRUE(w->isMarker(3));
    EXPECT_FALSE(w->isMarker(1));
}

TEST_F(Items, HeightsFollowTheListWidthOnResize) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"short", Sentence512.toStdString()});
    // The height the list has really laid out, to be compared with the height computed for the
    // same text.
    const auto heightOf = [w](int row) { return w->list()->visualItemRect(w->list()->item(row)).height(); };
    // Measures against the viewport, not the workspace, because the frame and a scroll bar take
    // away from the width the text can use.
    const auto expected = [w](int row) {
        return WorkspaceItemDelegate::itemHeight(w->list()->item(row)->text(), w->list()->viewport()->width(),
                                               w->list()->font());
    };
    ASSERT_TRUE(waitUntil([&] { return heightOf(1) == expected(1); }));
    EXPECT_EQ(heightOf(0), 16);
    const int wide = heightOf(1);
    w->resize(250, 300);
    // Equality alone could hold at once, with the old height matching a viewport not yet resized.
    // Asking also for more than the old height makes the wait last until the narrower layout has
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return heightOf(1) == expected(1) && heightOf(1) > wide; }));
    EXPECT_EQ(heightOf(0), 16);
}

// ---------------------------------------------------------------- drawing

class Drawing : public vxtest::Workspaces {};

// The brightest pixel inside a rectangle, as a grey level.
int brightest(const QImage& img, const QRect& r) {
    int best = 0;
    // Starts 8 pixels in, to leave out the column where the bullet is drawn. The rectangle is in
    // viewport coordinates, which match the grabbed image when one image pixel is one logical
    // pixel.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left() + 8; x <= r.right(); ++x) best = std::max(best, qGray(img.pixel(x, y)));
    return best;
}

// Item 0 is picked, item 1 is an ordinary idea and item 2 a marker. The selection moves from the
// first to the second, so the picked item is seen both with and without the highlight.
TEST_F(Drawing, PickedItemIsGreyEvenWhenSelectedAndMarkersHaveNoBullet) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"Topic sentence.", "an idea", M}, {1, 0, 0});
    w->setSelectedIndex(0);
    // A grab is a still picture, so it has to be taken again after each change of selection.
    QImage img = w->list()->viewport()->grab().toImage();
    const QRect picked = w->list()->visualItemRect(w->list()->item(0));
    const QRect marker = w->list()->visualItemRect(w->list()->item(2));
    EXPECT_LE(brightest(img, picked), 140);  // grey text on the highlight, nothing white

    w->setSelectedIndex(1);
    img = w->list()->viewport()->grab().toImage();
    const QRect idea = w->list()->visualItemRect(w->list()->item(1));
    EXPECT_GE(brightest(img, idea), 250);  // a selected item is white on the highlight

    // The bullet's triangle, 5 pixels below the item's top.
    EXPECT_EQ(img.pixelColor(idea.left() + 2, idea.top() + 9), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(picked.left() + 2, picked.top() + 9), QColor(Qt::black));
    // Two pixels below the top is still above the triangle, so black here would mean a bullet that
    // is too tall or misplaced.
    EXPECT_NE(img.pixelColor(idea.left() + 2, idea.top() + 2), QColor(Qt::black));
    // At the height where the other rows have their bullet, the marker's row shows plain light
    // grey.
    EXPECT_EQ(img.pixelColor(marker.left() + 2, marker.top() + 9), QColor(224, 224, 224));
}

// ---------------------------------------------------------------- How

struct HowCase {
    const char* name;
    // Which of the three buttons are shown when the text is asked for.
    bool edit, remove, move;
    const char* words;
};

void PrintTo(const HowCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because Workspaces is already a Test;
// TestWithParam would bring in a second Test base.
class HowText : public vxtest::Workspaces, public ::testing::WithParamInterface<HowCase> {};

TEST_P(HowText, NamesTheShownButtons) {
    const HowCase& c = GetParam();
    ListWorkspace* w = make(vxtest::screens().ParagraphNotepad, {"A."});
    // All three are set in every case, so the visibility a new workspace starts with plays no
    // part.
    w->setButtonVisible(ListWorkspace::Edit, c.edit);
    w->setButtonVisible(ListWorkspace::Remove, c.remove);
    w->setButtonVisible(ListWorkspace::Move, c.move);
    // The wording follows the shown buttons: "or" comes before the last of several and a comma
    // stands before it even with two, as in "Edit, or Remove buttons." With none, only "buttons."
    // is left.
    EXPECT_EQ(w->howTextToShow(), "Use arrow keys or mouse to select an item before using " + std::string(c.words));
}

INSTANTIATE_TEST_SUITE_P(Buttons, HowText,
                         ::testing::Values(HowCase{"all_three", true, true, true, "Edit, Remove, or Move buttons."},
                                           HowCase{"edit_only", true, false, false, "Edit buttons."},
                                           HowCase{"edit_and_remove", true, true, false, "Edit, or Remove buttons."},
                                           HowCase{"remove_and_move", false, true, true, "Remove, or Move buttons."},
                                           HowCase{"none", false, false, false, "buttons."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Items, HowShowsAReplacedTextAsItIsAndTheDefaultAfterRestoring) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"A."});
    const std::string pick =
        "Keyboard: Use arrow keys to move highlight and press Enter on your choice.\\\\Mouse: Double-click on your "
        "choice, or click on your choice and then click the Pick button.";
    // The replacement comes back unchanged, its backslashes included and with no button names
    // added.
    w->setHowText(pick);
    EXPECT_EQ(w->howTextToShow(), pick);
    w->restoreHowText();
    EXPECT_EQ(w->HowText, w->HowPrefix);
}

// ---------------------------------------------------------------- window

class Window : public vxtest::Workspaces {};

TEST_F(Window, ActivationEndsTheListWithAMarkerOnlyWhereMarkersAreUsed) {
    ListWorkspace* other = make(vxtest::screens().WritingNotepad, {"x"});
    ListWorkspace* two = make(vxtest::screens().ParagraphNotepad, {"First.", M, "Second."});
    ListWorkspace* plain = make(vxtest::screens().PreBox, {"One.", "Two."});
    two->setButtonBarVisible(true);
    plain->setButtonBarVisible(true);
    // Another window is activated first, so that bringing each of the next two to the front is a
    // real change of the active window, whichever one was active after being shown.
    other->bringToFront();
    two->bringToFront();
    plain->bringToFront();
    EXPECT_EQ(items(two), Strings({"First.", M, "Second.", M}));
    EXPECT_EQ(items(plain), Strings({"One.", "Two."}));

    // Without the button bar the list is left as it is.
    ListWorkspace* hidden = make(vxtest::screens().WritingNotepad, {"A.", M, "B."});
    // This workspace stands on the same sentence list as `other`, which make() has emptied and
    // refilled. Its button bar is never switched on here.
    hidden->bringToFront();
    EXPECT_EQ(items(hidden), Strings({"A.", M, "B."}));
}

TEST_F(Window, AListThatGoesBeforeItsWorkspaceLeavesItEmptyAndUsable) {
    // The test owns this model, unlike the lesson's lists that make() uses, so it can destroy the
    // list while the workspace still shows it.
    auto model = std::make_unique<vx::ParagraphModel>();
    model->ideas().open();
    model->ideas().append("A.");
    auto* w = new ListWorkspace(vxtest::session(), model->ideas());
    w->show();
    ASSERT_EQ(items(w), Strings{"A."});
    model.reset();
    EXPECT_TRUE(items(w).empty());
    // After the list has gone, items() must still give a list that takes new items, without being
    // opened again.
    w->items().append("B.");
    EXPECT_EQ(items(w), Strings{"B."});
    delete w;
}

TEST_F(Window, TheStudentCannotCloseItOnlyCloseWorkspaceDoes) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"A."});
    w->close();
    // Lets a close that was merely put off take effect before the workspace is looked at.
    vx::processPendingEvents();
    ASSERT_FALSE(vxtest::screens().PreBox.isNull());
    EXPECT_TRUE(w->isVisible());
    w->CloseWorkspace();
    EXPECT_TRUE(vxtest::screens().PreBox.isNull());
    // Taken after CloseWorkspace(), so the widget must still exist here: the window reference is
    // cleared at once, while the object itself goes later through the event loop.
    QPointer<ListWorkspace> gone(w);
    EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }));
}

TEST_F(Window, PlacementFillsTheClientAreaBelowTheBoxes) {
    ListWorkspace* w = make(vxtest::screens().ParagraphNotepad, {"A."});
    const QSize client = game->mdiArea()->viewport()->size();
    w->PlaceFullWidth();
    EXPECT_EQ(w->geometry(), QRect(0, 0, client.width(), client.height()));
    EXPECT_EQ(game->mdiArea()->activeSubWindow(), w);
    // A client area 800 wide gives 399: the left half covers 0 to 398, the right one 399 to 797,
    // and two pixels stay free at the right edge.
    const int half = client.width() / 2 - 1;
    w->PlaceHalfWidth(ListWorkspace::Side::Right);
    EXPECT_EQ(w->geometry(), QRect(half, 0, half, client.height()));
    w->PlaceHalfWidth(ListWorkspace::Side::Left);
    EXPECT_EQ(w->geometry(), QRect(0, 0, half, client.height()));
}

TEST_F(Window, EditButtonsDependOnTheNotepad) {
    ListWorkspace* para = make(vxtest::screens().ParagraphNotepad, {"A."});
    ListWorkspace* writing = make(vxtest::screens().WritingNotepad, {"B."});
    // Undo and Done are switched on first, so finding them off later shows that ShowEditButtons()
    // hides them for this notepad.
    writing->setButtonVisible(ListWorkspace::Undo, true);
    writing->setButtonVisible(ListWorkspace::Done, true);
    para->ShowEditButtons();
    writing->ShowEditButtons();
    for (auto b : {ListWorkspace::Add, ListWorkspace::Edit, ListWorkspace::How, ListWorkspace::Done}) EXPECT_TRUE(para->buttonVisible(b));
    for (auto b : {ListWorkspace::Add, ListWorkspace::Edit, ListWorkspace::How}) EXPECT_TRUE(writing->buttonVisible(b));
    EXPECT_FALSE(writing->buttonVisible(ListWorkspace::Undo));
    EXPECT_FALSE(writing->buttonVisible(ListWorkspace::Done));
    // The signals stay readable while the window is minimised.
    para->minimise();
    EXPECT_TRUE(para->buttonVisible(ListWorkspace::Done));
}

}  // namespace

namespace {

// With nothing chosen the list shows its focus frame on the first item; the
// first arrow key or Home chooses that item, not the one after it.
class FirstKey : public vxtest::Workspaces, public ::testing::WithParamInterface<int> {};

TEST_P(FirstKey, ChoosesTheFirstItem) {
    ListWorkspace* w = make(vxtest::screens().PreBox, {"one", "two", "three"});
    w->setSelectedIndex(-1);
    // The focus is taken before the row is set. Otherwise key() would call focusList() itself,
    // after the starting state had been arranged.
    w->focusList();
    // The frame a list given the focus puts on its first item, unchosen.
    w->list()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // The starting state: row 0 is current but nothing is selected. A plain list would move on
    // from the current row, so Down would choose "two".
    ASSERT_EQ(w->selectedIndex(), -1);
    key(w, GetParam());
    EXPECT_EQ(w->selectedIndex(), 0);
    // From then on the keys move as usual.
    key(w, Qt::Key_Down);
    EXPECT_EQ(w->selectedIndex(), 1);
}

// The keys are cast to int because that is the parameter type, which key() turns back into a
// Qt::Key.
INSTANTIATE_TEST_SUITE_P(Keys, FirstKey, ::testing::Values(int(Qt::Key_Down), int(Qt::Key_Up), int(Qt::Key_Home)),
                         [](const auto& info) {
                             return info.param == Qt::Key_Down ? std::string("Down")
                                    : info.param == Qt::Key_Up ? std::string("Up")
                                                               : std::string("Home");
                         });

}  // namespace
