#include "ui/screens/workspace_boxes.h"

#include <QApplication>
#include <QMdiArea>

#include "core/text.h"
#include "platform/wait.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

namespace vx {

int gameClientWidth() {
    vx::LessonWindow* g = screens().GameF;
    return g ? g->mdiArea()->viewport()->width() : 0;
}

int gameClientHeight() {
    vx::LessonWindow* g = screens().GameF;
    return g ? g->mdiArea()->viewport()->height() + GameChromeHeight : 0;
}

int gameWidth() {
    vx::LessonWindow* g = screens().GameF;
    return g ? g->frameGeometry().width() : 0;
}

int boxesBottom() {
    if (InstructionBox* input = vx::screens().InputBox) return input->y() + input->height();
    if (InstructionBox* instruction = vx::screens().InstructionBox) return instruction->y() + instruction->height();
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

bool inputBoxOpen() { return !screens().InputBox.isNull(); }

void focusInputBoxText() {
    if (InstructionBox* box = screens().InputBox) toFront(box);
}

bool itemInputBoxOpen() { return !screens().ItemInputBox.isNull(); }

void raiseItemInputBox() {
    if (InstructionBox* box = screens().ItemInputBox) toFront(box);
}

void openItemInputBox(const std::string& caption, const std::string* text) {
    auto* box = new InstructionBox;
    screens().ItemInputBox = box;  // before MakeInputBox, which gives this role its Cancel button
    MakeInputBox(box);
    SetBoxLines(box, 3);
    box->setWindowTitle(toQt(caption));
    if (text) SetInputText(box, *text);
    toFront(box);
}

Answer waitItemInputBox() {
    if (terminating()) return Answer::of(Answer::Terminating);
    InstructionBox* box = screens().ItemInputBox;
    if (!box) return Answer::of(Answer::Cancel);
    AnswerWait wait;
    wait.on(box, &InstructionBox::boxAnswered, answerOf);
    wait.on(box, &QObject::destroyed, [](QObject*) { return Answer::of(Answer::Cancel); });
    return wait.run();
}

std::string finishItemInputBox() {
    InstructionBox* box = screens().ItemInputBox;
    if (!box) return std::string();
    const std::string text = GetInputText(box);
    CloseBox(box);
    screens().ItemInputBox = nullptr;
    return text;
}

void showHowToUseBox(const std::string& text) {
    if (InstructionBox* old = vx::screens().HowToUseBox) {
        CloseBox(old);
        vx::screens().HowToUseBox = nullptr;
    }
    processPendingEvents();
    auto* box = new InstructionBox;
    vx::screens().HowToUseBox = box;
    box->setBoxColor(QColor(255, 255, 0));
    box->setTextColor(Qt::black);
    box->setWindowTitle("How to use");
    box->resize(600, box->height());
    processPendingEvents();
    if (!vx::screens().HowToUseBox) return;
    ShowBoxText(box, text);
    if (!vx::screens().HowToUseBox) return;
    const int top = (gameClientHeight() - box->height()) / 3 * 2;
    const int left = (gameWidth() - box->width()) / 2;
    box->move(left, top);
}

}  // namespace vx
