#include "ui/screens/workspace_boxes.h"

#include <QApplication>
#include <QMdiArea>

#include "core/app_state.h"
#include "core/text.h"
#include "platform/wait.h"
#include "ui/app/game_window.h"
#include "ui/screens/instruction_box.h"

namespace vx {

int gameClientWidth() {
    TGameF* g = state().GameF;
    return g ? g->mdiArea()->viewport()->width() : 0;
}

int gameClientHeight() {
    TGameF* g = state().GameF;
    return g ? g->mdiArea()->viewport()->height() + GameChromeHeight : 0;
}

int gameWidth() {
    TGameF* g = state().GameF;
    return g ? g->frameGeometry().width() : 0;
}

int boxesBottom() {
    auto& s = state();
    if (InstructionBox* input = s.InputBox) return input->y() + input->height();
    if (InstructionBox* instruction = s.InstructionBox) return instruction->y() + instruction->height();
    return 0;
}

namespace {
void toFront(InstructionBox* box) {
    if (box->isMinimized()) box->showNormal();
    box->raise();
    if (box->mdiArea()) box->mdiArea()->setActiveSubWindow(box);
    box->Memo->setFocus(Qt::OtherFocusReason);
}
}  // namespace

bool inputBoxOpen() { return !state().InputBox.isNull(); }

void focusInputBoxText() {
    if (InstructionBox* box = state().InputBox) toFront(box);
}

bool itemInputBoxOpen() { return !state().ItemInputBox.isNull(); }

void raiseItemInputBox() {
    if (InstructionBox* box = state().ItemInputBox) toFront(box);
}

void openItemInputBox(const std::string& caption, const std::string* text) {
    auto* box = new InstructionBox;
    state().ItemInputBox = box;  // before MakeInputBox, which gives this role its Cancel button
    MakeInputBox(box);
    SetBoxLines(box, 3);
    box->setWindowTitle(toQt(caption));
    if (text) SetInputText(box, *text);
    toFront(box);
}

Answer waitItemInputBox() {
    if (terminating()) return Answer::of(Answer::Terminating);
    InstructionBox* box = state().ItemInputBox;
    if (!box) return Answer::of(Answer::Cancel);
    AnswerWait wait;
    wait.on(box, &InstructionBox::boxAnswered, answerOf);
    wait.on(box, &QObject::destroyed, [](QObject*) { return Answer::of(Answer::Cancel); });
    return wait.run();
}

std::string finishItemInputBox() {
    InstructionBox* box = state().ItemInputBox;
    if (!box) return std::string();
    const std::string text = GetInputText(box);
    CloseBox(box);
    state().ItemInputBox = nullptr;
    return text;
}

void showHowToUseBox(const std::string& text) {
    auto& s = state();
    if (InstructionBox* old = s.HowToUseBox) {
        CloseBox(old);
        s.HowToUseBox = nullptr;
    }
    processPendingEvents();
    auto* box = new InstructionBox;
    s.HowToUseBox = box;
    box->setBoxColor(QColor(255, 255, 0));
    box->setTextColor(Qt::black);
    box->setWindowTitle("How to use");
    box->resize(600, box->height());
    processPendingEvents();
    if (!s.HowToUseBox) return;
    ShowBoxText(box, text);
    if (!s.HowToUseBox) return;
    const int top = (gameClientHeight() - box->height()) / 3 * 2;
    const int left = (gameWidth() - box->width()) / 2;
    box->move(left, top);
}

}  // namespace vx
