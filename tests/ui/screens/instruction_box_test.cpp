/*
 * Takes the text boxes of a shown game window through filling, sizing, answering, focus changes
 * and closing. A typical test enters a box in one of the shared screen roles, fills it with
 * ShowBoxText or turns it into an input with MakeInputBox, sends it mouse or key events, and reads
 * its text, geometry, focus or answered(). The role comes first because behaviour hangs on it:
 * whether Cancel is offered, whether unchanged text is accepted, whether closing destroys the box.
 * The fixture resets the session around each test, so roles do not carry over. The KeyPreview test
 * uses a plain window of its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "boxes_support.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/screens/key_preview.h"

using vxtest::waitUntil;

namespace {

using Boxes = vxtest::GameWindowTest;

// Each byte becomes one character, so the literals have to be ASCII or Latin-1. The test with
// curly quotes builds its expected list from UTF-8 instead.
QStringList qlines(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromLatin1(s);
    return out;
}

// ---------------------------------------------------------------- showing

TEST_F(Boxes, InstructionBoxShowsFormattedLinesAtTopLeft) {
    auto& s = vxtest::session();
    s.lesson.Response = "the dog barks";
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    // Moved away first, so that finding it at the top left shows that filling the box put it back.
    ib->move(40, 30);
    // Both %S are replaced by the response; the first comes out with a capital, the one after
    // "Why? " as it was given. The four backslashes in the source are two in the string, and each
    // ends a line, which leaves the empty line in the middle.
    ShowBoxText(ib, "%S.\\\\Why? %S");
    EXPECT_EQ(ib->textLines(), qlines({"The dog barks.", "", "Why? the dog barks"}));
    EXPECT_EQ(ib->pos(), QPoint(0, 0));
    EXPECT_FALSE(ib->answered());
    EXPECT_EQ(QApplication::focusWidget(), ib->PressB);
    EXPECT_FALSE(ib->Memo->document()->isModified());
}

TEST_F(Boxes, OtherBoxesKeepTheirPlace) {
    InstructionBox* help = box(vxtest::screens().HelpBox);
    // With no draft box open, filling the help box does not move it; a later test covers the case
    // with a draft.
    help->move(200, 150);
    ShowBoxText(help, "Some help");
    EXPECT_EQ(help->pos(), QPoint(200, 150));
}

TEST_F(Boxes, SingleByteTextReachesTheScreen) {
    InstructionBox* b = box(vxtest::screens().TopicBox);
    // The bytes are read as Windows-1252. There 0x93 and 0x94 are the curly quotes, while in
    // Latin-1 they would be control characters, so a Latin-1 conversion would pass the é and still
    // fail here.
    ShowBoxText(b, "Caf\xE9 \x93quoted\x94");
    EXPECT_EQ(b->textLines(), QStringList{QString::fromUtf8("Café “quoted”")});
}

// ---------------------------------------------------------------- sizing

struct SizeCase {
    const char* name;
    const char* text;
    bool barShown;
    int clientHeight;  // lines x 20 + 4, plus 41 with the bar
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class BoxSize : public vxtest::GameWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BoxSize, ClientHeightFollowsTheLineCount) {
    const auto& c = GetParam();
    InstructionBox* b = box(vxtest::screens().InstructionBox);
    // The height is checked straight after ShowBoxText, so the bar has to be shown or hidden
    // before the text goes in.
    b->Panel1->setVisible(c.barShown);
    ShowBoxText(b, c.text);
    EXPECT_EQ(b->clientHeight(), c.clientHeight);
    EXPECT_EQ(b->height(), c.clientHeight + b->frameExtraHeight());
}

// "A\\\\B" makes three lines, A, an empty one and B: 3 x 20 + 4 + 41 = 105. "End\\" ends in an
// empty line that does not count, which leaves 20 + 4 + 41 = 65. Without the bar two lines take 2
// x 20 + 4 = 44, and with no text only 4 + 41 = 45 remain.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxSize,
                         ::testing::Values(SizeCase{"OneLine", "One line", true, 65},
                                           SizeCase{"EmptyLineBetween", "A\\\\B", true, 105},
                                           SizeCase{"EmptyLastLineNotCounted", "End\\", true, 65},
                                           SizeCase{"NoBar", "A\\B", false, 44},
                                           SizeCase{"NothingAtAll", "", true, 45}));

TEST_F(Boxes, WrappedLinesAreCountedAtTheBoxWidth) {
    InstructionBox* b = box(vxtest::screens().HelpBox);
    const std::string text =
        "Think of three reasons why your topic matters to you, and write each of them as a "
        "short idea in the box below before you go on to the sentences.";
    // The width is set before the text, because the lines are counted as they wrap at that width.
    // The height given here does not matter; ShowBoxText sets it anew.
    b->resize(300, b->height());
    ShowBoxText(b, text);
    const QStringList narrow = b->displayLines();
    ASSERT_GE(narrow.size(), 4);
    const QFontMetrics fm(b->Memo->font());
    // A wrapped line keeps the blank it was broken at, so it is measured trimmed. Joined untrimmed
    // and without a separator, the lines must give back the exact text, which shows that wrapping
    // neither drops nor adds a character.
    for (const QString& line : narrow)
        EXPECT_LE(fm.horizontalAdvance(line.trimmed()), b->Memo->viewport()->width()) << line.toStdString();
    EXPECT_EQ(narrow.join(QString()).toStdString(), text);
    EXPECT_EQ(b->clientHeight(), int(narrow.size()) * 20 + 4 + 41);

    b->resize(1000, b->height());
    // The same text is filled in again after the resize, so that lines and height both belong to
    // the new width.
    ShowBoxText(b, text);
    const QStringList wide = b->displayLines();
    EXPECT_LT(wide.size(), narrow.size());
    EXPECT_EQ(b->clientHeight(), int(wide.size()) * 20 + 4 + 41);
}

TEST_F(Boxes, HelpBoxSitsDirectlyAboveTheDraft) {
    InstructionBox* draft = box(vxtest::screens().DraftBox);
    // The draft has to be in place before the help text is shown, as the help box is moved during
    // that call. Two lines with the bar need 2 x 20 + 4 + 41 = 85 pixels, so the help box leaves y
    // = 20 and ends up at 315 less its frame, with its lower edge on 400. Its x stays as it was.
    draft->move(0, 400);
    InstructionBox* help = box(vxtest::screens().HelpBox);
    help->move(100, 20);
    ShowBoxText(help, "Read your draft.\\Then press OK.");
    EXPECT_EQ(help->y() + help->height(), 400);
    EXPECT_EQ(help->x(), 100);
}

// The expected sizes of one game window width. At 12 points three input lines take 3 x 20 = 60
// pixels and the rest of the box 45, together 105. At 10 points they take 3 x 16 = 48 and the rest
// 44, together 92. The title strip adds 20 in both. The rest differs by a pixel, so one height
// cannot be scaled from the other.
struct TypeCase {
    const char* name;
    int gameWidth;
    int points;
    int lineStep;
    int inputClient;       // three lines, title strip hidden
    int inputClientStrip;  // three lines, title strip shown
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class TypeSize : public vxtest::GameWindowTest, public ::testing::WithParamInterface<TypeCase> {};

// A game window 648 pixels wide or less stands for a 640 x 480 screen.
TEST_P(TypeSize, SmallGameWindowUsesTenPointText) {
    const auto& c = GetParam();
    // The width that counts includes the window's borders.
    const int borders = game->frameGeometry().width() - game->width();
    // resize() does not count the borders, so they are taken off first: with borders of 8 pixels,
    // the 648 case asks for 640.
    game->resize(c.gameWidth - borders, 480);
    // The window system may apply the new size later. The boxes below take their type size from
    // the game window, so they are made only once the width has arrived.
    ASSERT_TRUE(waitUntil([&] { return game->frameGeometry().width() == c.gameWidth; }));

    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    ShowBoxText(ib, "Directions");
    EXPECT_EQ(ib->fontPoints(), c.points);
    EXPECT_EQ(ib->lineStep(), c.lineStep);
    // At 96 dots to the inch 10 points are 13.3 pixels, cut to 13, and 12 points are exactly 16.
    EXPECT_EQ(ib->Memo->font().pixelSize(), c.points == 10 ? 13 : 16);

    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    EXPECT_EQ(in->fontPoints(), c.points);
    SetBoxLines(in, 3);
    EXPECT_EQ(in->clientHeight(), c.inputClient);
    in->Panel3->show();
    SetBoxLines(in, 3);
    EXPECT_EQ(in->clientHeight(), c.inputClientStrip);
}

INSTANTIATE_TEST_SUITE_P(Boxes, TypeSize,
                         ::testing::Values(TypeCase{"Width640", 640, 10, 16, 92, 112},
                                           TypeCase{"Width648", 648, 10, 16, 92, 112},
                                           TypeCase{"Width649", 649, 12, 20, 105, 125},
                                           TypeCase{"Width1024", 1024, 12, 20, 105, 125}));

// ---------------------------------------------------------------- input box

TEST_F(Boxes, InputBoxLiesUnderTheInstructionBox) {
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    // The input box copies its place and width from the instruction box, so that one is sized and
    // filled before MakeInputBox runs.
    ib->resize(game->mdiArea()->viewport()->width(), ib->height());
    ShowBoxText(ib, "Write your topic sentence.");
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    EXPECT_EQ(in->geometry(), QRect(0, ib->y() + ib->height(), ib->width(), ib->height() + 41));
    EXPECT_EQ(in->windowTitle(), "Input");
    EXPECT_EQ(in->boxColor(), QColor(Qt::white));
    EXPECT_EQ(in->textColor(), QColor(Qt::black));
    EXPECT_FALSE(in->Memo->isReadOnly());
    EXPECT_TRUE(in->CancelB->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), in->Memo);
}

// What the student sees of an input box, and how it takes the next answer.
QStringList inputBoxState(InstructionBox* b) {
    const auto flag = [](const char* name, bool on) { return QString::fromLatin1(name) + (on ? "=yes" : "=no"); };
    const QRect g = b->geometry();
    return {QString("geometry=%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()),
            "title=" + b->windowTitle(),
            "colours=" + b->boxColor().name() + "/" + b->textColor().name(),
            QString("points=%1").arg(b->fontPoints()),
            "text=" + b->Memo->toPlainText(),
            QString("limit=%1").arg(b->Memo->maxLength()),
            QString("interaction=%1").arg(int(b->Memo->textInteractionFlags())),
            flag("visible", b->isVisible() && b->client->isVisible()),
            flag("readOnly", b->Memo->isReadOnly()),
            flag("modified", b->Memo->document()->isModified()),
            QString("undoSteps=%1").arg(b->Memo->document()->availableUndoSteps()),
            QString("margin=%1").arg(b->Memo->document()->documentMargin()),
            flag("strip", !b->Panel3->isHidden()),
            flag("bar", !b->Panel1->isHidden()),
            flag("ok", !b->PressB->isHidden() && b->PressB->isEnabled()),
            flag("done", !b->DoneB->isHidden()),
            flag("doneEnabled", b->DoneB->isEnabled()),
            flag("cancel", !b->CancelB->isHidden())};
}

// A replay keeps one input box for all the answers it replays: put aside
// once answered and made new again, it is what a new input box is.
TEST_F(Boxes, AnInputBoxPutAsideAndRenewedIsANewOne) {
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    ib->resize(game->mdiArea()->viewport()->width(), ib->height());
    ShowBoxText(ib, "Write an idea.");
    InstructionBox* used = box(vxtest::screens().InputBox);
    MakeInputBox(used);
    // The box is left as unlike a new one as the test can make it: five lines instead of three,
    // typed text with undo steps, Done shown but disabled, and answered. Whatever of this RenewBox
    // failed to reset would show up in the comparison.
    SetBoxLines(used, 5);
    QTest::keyClicks(used->Memo, "they bark at night");
    used->DoneB->show();
    used->DoneB->setEnabled(false);
    QTest::mouseClick(used->PressB, Qt::LeftButton);
    ASSERT_TRUE(used->answered());
    // PutBoxAside may also destroy the box, as the next test shows. The guarded pointer proves
    // that the same object is still there before it is used again.
    QPointer<InstructionBox> kept(used);
    ASSERT_TRUE(PutBoxAside(used));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(used->isHidden());
    EXPECT_TRUE(vxtest::screens().InputBox.isNull());

    RenewBox(used);
    // Putting the box aside emptied the role. It is entered again before MakeInputBox, which
    // treats a box according to its role.
    vxtest::screens().InputBox = used;
    MakeInputBox(used);
    SetBoxLines(used, 3);
    // Read before the box is closed below, so that both lists describe an unanswered box that has
    // just been given three lines.
    const QStringList renewed = inputBoxState(used);
    // Closed by the student, it is answered and stays, as a new one does.
    used->close();
    EXPECT_TRUE(used->answered());
    EXPECT_TRUE(used->isVisible());
    vxtest::screens().InputBox = nullptr;
    CloseBox(used);
    InstructionBox* fresh = box(vxtest::screens().InputBox);
    MakeInputBox(fresh);
    SetBoxLines(fresh, 3);
    EXPECT_EQ(renewed.join("; ").toStdString(), inputBoxState(fresh).join("; ").toStdString());
}

TEST_F(Boxes, ABoxWithATitleStripIsNotPutAside) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    in->Panel3->show();
    in->Label1->setText("they bark");
    MakeInputBox(in);
    // A refusal also ends the box: PutBoxAside returns false and the box is already destroyed. A
    // caller must not touch its plain pointer after that, and the test can only ask the guarded
    // one.
    QPointer<InstructionBox> gone(in);
    EXPECT_FALSE(PutBoxAside(in));
    EXPECT_TRUE(gone.isNull());
}

TEST_F(Boxes, ItemInputBoxOffersCancel) {
    InstructionBox* in = box(vxtest::screens().ItemInputBox);
    // The same call hides Cancel for a box in the InputBox role; the role makes the difference.
    MakeInputBox(in);
    EXPECT_FALSE(in->CancelB->isHidden());
}

TEST_F(Boxes, TypingStopsAtFiveHundredTwelveCharacters) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    SetBoxLines(in, 3);
    // Eight of the 520 keys come after the limit is reached and are dropped.
    QTest::keyClicks(in->Memo, QString(520, QLatin1Char('a')));
    EXPECT_EQ(in->Memo->toPlainText().size(), 512);
    // Deleting makes room again.
    QTest::keyClick(in->Memo, Qt::Key_Backspace);
    // Backspace leaves 511 characters, so "b" takes the last place and "c" is dropped.
    QTest::keyClicks(in->Memo, "bc");
    EXPECT_EQ(in->Memo->toPlainText().size(), 512);
    EXPECT_TRUE(in->Memo->toPlainText().endsWith('b'));
}

TEST_F(Boxes, PastedTextIsOneLineWithinTheLimit) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    // Each line end, "\n" or "\r\n", turns into a single blank. The two lines and their blanks
    // take 10 + 1 + 11 + 1 = 23 characters, so 489 of the 600 x fit within the 512.
    QApplication::clipboard()->setText("first line\nsecond line\r\n" + QString(600, QLatin1Char('x')));
    in->Memo->paste();
    const QString text = in->Memo->toPlainText();
    EXPECT_EQ(text.size(), 512);
    EXPECT_TRUE(text.startsWith("first line second line x"));
    EXPECT_EQ(in->Memo->document()->blockCount(), 1);
}

TEST_F(Boxes, GetInputTextJoinsWrappedLinesAndTrims) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    // Narrow enough to wrap the sentence. GetInputText must then return it without line ends at
    // the wraps, and with only the outer blanks removed.
    in->resize(250, in->height());
    SetBoxLines(in, 3);
    const QString typed = "  My dog is the best friend a boy could ever have in the whole town.  ";
    QTest::keyClicks(in->Memo, typed);
    ASSERT_GE(in->displayLines().size(), 2);
    EXPECT_EQ(GetInputText(in), typed.trimmed().toStdString());
}

TEST_F(Boxes, SetInputTextIsTheProgramsOwn) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    // Text set by the program does not count as a change by the student, and the cursor stands
    // behind it, so typing goes on with the sentence.
    SetInputText(in, "My favourite place is ");
    EXPECT_FALSE(in->Memo->document()->isModified());
    EXPECT_EQ(QApplication::focusWidget(), in->Memo);
    QTest::keyClicks(in->Memo, "home");
    EXPECT_EQ(GetInputText(in), "My favourite place is home");
}

// ---------------------------------------------------------------- OK, Done, Cancel

TEST_F(Boxes, OkNeedsAFirstLine) {
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    // The leading backslash makes the first line empty. OK is refused although the second line has
    // text.
    ShowBoxText(ib, "\\Second line");
    QTest::mouseClick(ib->PressB, Qt::LeftButton);
    EXPECT_FALSE(ib->answered());
    ShowBoxText(ib, "First line\\Second line");
    QTest::mouseClick(ib->PressB, Qt::LeftButton);
    EXPECT_TRUE(ib->answered());
    EXPECT_TRUE(ib->isVisible());  // answered, not gone
    // The box is used again for the next directions; new text takes back the earlier answer.
    ShowBoxText(ib, "Next directions");
    EXPECT_FALSE(ib->answered());
}

TEST_F(Boxes, InputBoxAcceptsOnlyAChangedNonEmptyText) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    SetBoxLines(in, 3);
    QTest::keyClick(in->Memo, Qt::Key_Return);
    EXPECT_FALSE(in->answered()) << "empty";

    // The box holds text now, yet Enter is refused, because SetInputText leaves the document
    // unmodified and the student has typed nothing.
    SetInputText(in, "The sky is ");
    QTest::keyClick(in->Memo, Qt::Key_Return);
    EXPECT_FALSE(in->answered()) << "not changed by the student";

    // Typing blanks does change the text, so this refusal rests on the other condition: nothing is
    // left once the blanks are trimmed.
    SetInputText(in, "");
    QTest::keyClicks(in->Memo, "   ");
    QTest::keyClick(in->Memo, Qt::Key_Return);
    EXPECT_FALSE(in->answered()) << "blanks only";

    QTest::keyClicks(in->Memo, "blue");
    QTest::keyClick(in->Memo, Qt::Key_Return);
    EXPECT_TRUE(in->answered());
    EXPECT_EQ(in->Memo->document()->blockCount(), 1) << "Enter never breaks the line";
    EXPECT_EQ(GetInputText(in), "blue");
}

TEST_F(Boxes, ItemInputBoxAcceptsTheUnchangedText) {
    // Edit offers the item's own text: OK keeps it.
    InstructionBox* in = box(vxtest::screens().ItemInputBox);
    MakeInputBox(in);
    SetInputText(in, "A sentence already in the list.");
    QTest::mouseClick(in->PressB, Qt::LeftButton);
    EXPECT_TRUE(in->answered());
    EXPECT_EQ(GetInputText(in), "A sentence already in the list.");
}

TEST_F(Boxes, DoneHidesItselfAndOk) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    in->DoneB->show();
    in->DoneB->setEnabled(false);
    // Escape works as the Done button in this role; in an ItemInputBox it cancels instead.
    QTest::keyClick(in->Memo, Qt::Key_Escape);
    EXPECT_FALSE(in->answered()) << "a disabled Done is not pressed";

    in->DoneB->setEnabled(true);
    QTest::keyClick(in->Memo, Qt::Key_Escape);
    EXPECT_TRUE(in->DoneB->isHidden());
    EXPECT_TRUE(in->answered());
}

TEST_F(Boxes, EscapeInTheItemInputBoxCancels) {
    InstructionBox* in = box(vxtest::screens().ItemInputBox);
    MakeInputBox(in);
    QTest::keyClicks(in->Memo, "An idea");
    QTest::keyClick(in->Memo, Qt::Key_Escape);
    // Cancelling counts as an answer too. The emptied text is what tells it from OK, so code that
    // waits for answered() has to look at the text afterwards.
    EXPECT_TRUE(in->answered());
    EXPECT_EQ(GetInputText(in), "");
    EXPECT_TRUE(in->isVisible()) << "answered, still there until closed for good";
}

TEST_F(Boxes, ResumeBoxCancelClearsItsText) {
    InstructionBox* rb = box(vxtest::screens().ResumeBox);
    ShowBoxText(rb, "To resume where you left off press OK. To begin again press Cancel.");
    rb->CancelB->show();
    QTest::mouseClick(rb->CancelB, Qt::LeftButton);
    EXPECT_TRUE(rb->answered());
    // GetInputText reads the prompt of the box here, as nothing can be typed into it. An empty
    // result therefore means that Cancel cleared it.
    EXPECT_EQ(GetInputText(rb), "");
}

TEST_F(Boxes, EnterPressesAFocusedCancelInsteadOfOk) {
    InstructionBox* rb = box(vxtest::screens().ResumeBox);
    ShowBoxText(rb, "To resume where you left off press OK. To begin again press Cancel.");
    rb->CancelB->show();
    rb->CancelB->setFocus();
    QTest::keyClick(rb->CancelB, Qt::Key_Return);
    // OK would answer the box as well, so this line alone does not show which button was pressed;
    // the empty text below does.
    EXPECT_TRUE(rb->answered());
    EXPECT_EQ(GetInputText(rb), "");
}

TEST_F(Boxes, EnterDoesNothingWhileTheBarIsHidden) {
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    // Hidden before the text is shown, so that OK is not there to take the focus. The key goes to
    // whichever widget has it instead.
    ib->Panel1->hide();
    ShowBoxText(ib, "Read the draft.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(ib->answered());
}

// ---------------------------------------------------------------- focus

TEST_F(Boxes, ClickingReadOnlyTextLeavesTheFocusOnOk) {
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    ShowBoxText(ib, "Press OK when you are ready.");
    QTest::mouseClick(ib->Memo->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_EQ(QApplication::focusWidget(), ib->PressB);
    // Asking for the focus directly, without a click, ends on OK too, so Enter still answers the
    // box below.
    ib->Memo->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), ib->PressB);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(ib->answered());
}

TEST_F(Boxes, ReadOnlyTextWithoutBarNeverKeepsTheFocus) {
    InstructionBox* draft = box(vxtest::screens().DraftBox);
    draft->Panel1->hide();
    ShowBoxText(draft, "The draft.");
    EXPECT_NE(QApplication::focusWidget(), draft->Memo);
    // With OK hidden the focus must go elsewhere, but it stays inside the box, so that keys still
    // arrive there.
    EXPECT_TRUE(draft->isAncestorOf(QApplication::focusWidget()));
}

// ---------------------------------------------------------------- closing

struct CloseCase {
    const char* role;
    QPointer<InstructionBox> vx::Screens::*ref;
    bool destroyed;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.role; }

class CloseRule : public vxtest::GameWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRule, CloseDestroysHelpLikeBoxesAndAnswersTheOthers) {
    const auto& c = GetParam();
    auto& role = vxtest::screens().*c.ref;
    // A second guarded pointer besides the role: the role is emptied at once, while the object
    // itself may live until later events are handled.
    QPointer<InstructionBox> b = box(role);
    ShowBoxText(b, "Some text");
    EXPECT_EQ(b->roleName(), std::string(c.role));
    b->close();
    if (c.destroyed) {
        EXPECT_TRUE(role.isNull()) << "reference cleared at once";
        EXPECT_TRUE(waitUntil([&] { return b.isNull(); }));
    } else {
        // Gives a deferred deletion time to run, so that finding the box afterwards means it was
        // really kept.
        QTest::qWait(20);
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(role.data(), b.data());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(b->answered());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CloseRule,
    ::testing::Values(CloseCase{"HelpBox", &vx::Screens::HelpBox, true},
                      CloseCase{"DraftBox", &vx::Screens::DraftBox, true},
                      CloseCase{"HowToUseBox", &vx::Screens::HowToUseBox, true},
                      CloseCase{"TopicBox", &vx::Screens::TopicBox, true},
                      CloseCase{"InputBox", &vx::Screens::InputBox, false},
                      CloseCase{"ItemInputBox", &vx::Screens::ItemInputBox, false},
                      CloseCase{"InstructionBox", &vx::Screens::InstructionBox, false},
                      CloseCase{"ResumeBox", &vx::Screens::ResumeBox, false}),
    [](const auto& info) { return std::string(info.param.role); });

TEST_F(Boxes, CloseBoxDestroysAtOnce) {
    QPointer<InstructionBox> in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    // CloseBox destroys the box before it returns, without waiting for events, even in a role
    // where close() would only answer it.
    CloseBox(in);
    EXPECT_TRUE(in.isNull());
    EXPECT_TRUE(vxtest::screens().InputBox.isNull());
}

TEST_F(Boxes, AnyBoxCloseDestroysWhileTerminating) {
    QPointer<InstructionBox> ib = box(vxtest::screens().InstructionBox);
    ShowBoxText(ib, "Directions");
    // An InstructionBox normally survives close(). Once the program is terminating, the same call
    // empties its role and destroys it.
    vx::terminateApplication();
    ib->close();
    EXPECT_TRUE(vxtest::screens().InstructionBox.isNull());
    // The state is put back before the wait; the deletion already under way still completes.
    vx::resetTerminating();
    EXPECT_TRUE(waitUntil([&] { return ib.isNull(); }));
}

TEST_F(Boxes, ClosingTheHelpBoxReturnsTheFocusToTheInput) {
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    InstructionBox* help = box(vxtest::screens().HelpBox);
    ShowBoxText(help, "Type your answer.");
    ASSERT_EQ(QApplication::focusWidget(), help->PressB);
    // OK in a help box closes it rather than leaving it answered. The focus then has to return to
    // the input text, so that the student can type on without a click.
    QTest::mouseClick(help->PressB, Qt::LeftButton);
    EXPECT_TRUE(vxtest::screens().HelpBox.isNull());
    EXPECT_EQ(game->mdiArea()->activeSubWindow(), in);
    EXPECT_EQ(QApplication::focusWidget(), in->Memo);
}

TEST_F(Boxes, ClosingHowToUseReturnsTheFocusToTheItemInput) {
    InstructionBox* in = box(vxtest::screens().ItemInputBox);
    MakeInputBox(in);
    InstructionBox* how = box(vxtest::screens().HowToUseBox);
    ShowBoxText(how, "Type an idea and press OK.");
    // The same return of the focus, this time by Enter and to the other input role.
    QTest::keyClick(how->PressB, Qt::Key_Return);
    EXPECT_TRUE(vxtest::screens().HowToUseBox.isNull());
    EXPECT_EQ(QApplication::focusWidget(), in->Memo);
}

// ---------------------------------------------------------------- keys

// Every key aimed at a window or one of its controls goes to the handler
// first, once, whether the control takes it or not.
TEST(KeyPreview, HandlerSeesEachKeyOnceBeforeTheControl) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    QStringList seen;
    // Returning true keeps the key from the control: X is recorded but not typed, so "axb" leaves
    // "ab". F5 is passed on, and although it travels up to the watched window it must be recorded
    // only once.
    new vx::KeyPreview(&window, [&](QKeyEvent* e) {
        seen << QKeySequence(e->key()).toString();
        return e->key() == Qt::Key_X;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, "axb");
    QTest::keyClick(edit, Qt::Key_F5);  // the edit ignores it: it travels up
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_EQ(seen, qlines({"A", "X", "B", "F5"}));

    // A control added later is watched too.
    auto* later = new QLineEdit;
    layout->addWidget(later);
    // A layout shows a control added to a visible window only from the event loop, and a control
    // that is not visible cannot take the focus.
    ASSERT_TRUE(waitUntil([&] { return later->isVisible(); }));
    later->setFocus();
    QTest::keyClicks(later, "xy");
    EXPECT_EQ(later->text(), "y");
}

TEST_F(Boxes, KeysReachTheBoxThroughItsPreview) {
    // Escape aimed at the OK button still presses Done: the box sees keys
    // before its controls.
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    in->DoneB->show();
    in->PressB->setFocus();
    QTest::keyClick(in->PressB, Qt::Key_Escape);
    EXPECT_TRUE(in->DoneB->isHidden());
    EXPECT_TRUE(in->answered());
}

TEST_F(Boxes, F1InABoxShowsTheStepHelp) {
    auto& s = vxtest::session();
    s.lesson.StepHelp = "Write one sentence about your topic.";
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    ShowBoxText(ib, "Directions");
    // The focus arrives with the window's activation, which a loaded machine
    // may deliver late.
    ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(vxtest::screens().HelpBox);
    EXPECT_EQ(vxtest::screens().HelpBox->textLines(), QStringList{"Write one sentence about your topic."});
    EXPECT_FALSE(ib->answered()) << "the game window used the key";

    // F1 again from inside the help box replaces the box it was pressed in.
    QPointer<InstructionBox> first = vxtest::screens().HelpBox;
    // F1 has to be pressed from inside the help box this time, so the test waits until the focus
    // is there.
    ASSERT_TRUE(waitUntil([&] { return first->isAncestorOf(QApplication::focusWidget()); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(vxtest::screens().HelpBox);
    // The role must already hold a different box here; the old one may last until later events, so
    // its end is waited for separately.
    EXPECT_NE(vxtest::screens().HelpBox.data(), first.data());
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
}

TEST_F(Boxes, TypingInAnotherBoxGoesToTheInputBoxOnce) {
    InstructionBox* ib = box(vxtest::screens().InstructionBox);
    ShowBoxText(ib, "Directions");
    InstructionBox* in = box(vxtest::screens().InputBox);
    MakeInputBox(in);
    // Filling the instruction box again moves the focus from the input text to OK, which is where
    // the student's typing starts in this test.
    ShowBoxText(ib, "More directions");  // the instruction box has the focus again
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == ib->PressB; }));
    // The focused widget is asked for again before each key, because "d" moves the focus from OK
    // to the input text, where "o" and "g" then arrive directly. The result "dog" shows that the
    // redirected key is entered once, neither lost nor doubled.
    for (const char* key : {"d", "o", "g"}) QTest::keyClicks(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), in->Memo);
    EXPECT_EQ(GetInputText(in), "dog");
    EXPECT_FALSE(ib->answered());
}

}  // namespace
