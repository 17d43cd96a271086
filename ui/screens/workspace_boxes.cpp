/*
 * Reaches the game window and the boxes through the guarded references in Screens, so a window
 * that is gone reads as null and gives 0, false or no action. The item input box goes through
 * three calls in order: openItemInputBox creates and shows it, waitItemInputBox blocks until an
 * answer, and finishItemInputBox takes the text and clears the reference. The how-to-use box is
 * replaced on each call and placed by the game window's measures.
 */
#include "ui/screens/workspace_boxes.h"

#include <QApplication>
#include <QMdiArea>

#include "core/text.h"
#include "platform/wait.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

namespace vx {

int gameClientWidth(const Screens& screens) {
    vx::LessonWindow* g = screens.GameF;
    return g ? g->mdiArea()->viewport()->width() : 0;
}

int gameClientHeight(const Screens& screens) {
    vx::LessonWindow* g = screens.GameF;
    return g ? g->mdiArea()->viewport()->height() + GameChromeHeight : 0;
}

int gameWidth(const Screens& screens) {
    vx::LessonWindow* g = screens.GameF;
    return g ? g->frameGeometry().width() : 0;
}

int boxesBottom(const Screens& screens) {
    if (InstructionBox* input = screens.InputBox) return input->y() + input->height();
    if (InstructionBox* instruction = screens.InstructionBox) return instruction->y() + instruction->height();
    return 0;
}

namespace {
// The focus goes to the memo last, because activating a subwindow can move the focus itself.
void toFront(InstructionBox* box) {
    if (box->isMinimized()) box->showNormal();
    box->raise();
    if (box->mdiArea()) box->mdiArea()->setActiveSubWindow(box);
    box->Memo->setFocus(Qt::OtherFocusReason);
}
}  // namespace

bool inputBoxOpen(const Screens& screens) { return !screens.InputBox.isNull(); }

void focusInputBoxText(const Screens& screens) {
    if (InstructionBox* box = screens.InputBox) toFront(box);
}

bool itemInputBoxOpen(const Screens& screens) { return !screens.ItemInputBox.isNull(); }

void raiseItemInputBox(const Screens& screens) {
    if (InstructionBox* box = screens.ItemInputBox) toFront(box);
}

void openItemInputBox(Session& session, const std::string& caption, const std::string* text) {
    auto* box = new InstructionBox(session);
    session.screens.ItemInputBox = box;  // before MakeInputBox, which gives this role its Cancel button
    MakeInputBox(box);
    SetBoxLines(box, 3);
    box->setWindowTitle(toQt(caption));
    if (text) SetInputText(box, *text);
    toFront(box);
}

Answer waitItemInputBox(const Screens& screens) {
    // Asked before the box is looked up, so a box already gone during termination still gives
    // Terminating and not Cancel.
    if (terminating()) return Answer::of(Answer::Terminating);
    InstructionBox* box = screens.ItemInputBox;
    if (!box) return Answer::of(Answer::Cancel);
    AnswerWait wait;
    wait.on(box, &InstructionBox::boxAnswered, answerOf);
    // Without this second signal, a box destroyed unanswered would leave the wait with nothing to
    // end it.
    wait.on(box, &QObject::destroyed, [](QObject*) { return Answer::of(Answer::Cancel); });
    return wait.run();
}

std::string finishItemInputBox(Screens& screens) {
    InstructionBox* box = screens.ItemInputBox;
    if (!box) return std::string();
    // Read first, while the box is sure to exist; the reference is cleared after closing so that
    // itemInputBoxOpen is false at once.
    const std::string text = GetInputText(box);
    CloseBox(box);
    screens.ItemInputBox = nullptr;
    return text;
}

void showHowToUseBox(Session& session, const std::string& text) {
    Screens& screens = session.screens;
    if (InstructionBox* old = screens.HowToUseBox) {
        CloseBox(old);
        screens.HowToUseBox = nullptr;
    }
    processPendingEvents();
    auto* box = new InstructionBox(session);
    screens.HowToUseBox = box;
    box->setBoxColor(QColor(255, 255, 0));
    box->setTextColor(Qt::black);
    box->setWindowTitle("How to use");
    box->resize(600, box->height());
    processPendingEvents();
    // Processing events can destroy the new box. The guarded reference then turns null while the
    // plain pointer dangles, so it is checked here and again after ShowBoxText.
    if (!screens.HowToUseBox) return;
    ShowBoxText(box, text);
    if (!screens.HowToUseBox) return;
    // Two thirds of the free height lie above the box: a client height of 661 and a box of 160
    // leave 501, so top is 334. The division comes first and drops any remainder.
    const int top = (gameClientHeight(screens) - box->height()) / 3 * 2;
    const int left = (gameWidth(screens) - box->width()) / 2;
    box->move(left, top);
}

}  // namespace vx
