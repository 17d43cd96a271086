/*
 * Measures the game window for placing boxes, and runs the item input box and the how-to-use box,
 * both kept in state(). The item input box is used in a fixed order: openItemInputBox,
 * waitItemInputBox, then finishItemInputBox, which returns the text and closes the box. The
 * measures are 0 while there is no game window.
 */
#include "screens/scrollboxes.h"

#include <QApplication>
#include <QMdiArea>

#include "app/game.h"
#include "app/state.h"
#include "platform/text.h"
#include "platform/wait.h"
#include "screens/sections.h"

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
    if (TSectionsF1* input = s.InputBox) return input->y() + input->height();
    if (TSectionsF1* instruction = s.InstructionBox) return instruction->y() + instruction->height();
    return 0;
}

namespace {
void toFront(TSectionsF1* box) {
    if (box->isMinimized()) box->showNormal();
    box->raise();
    if (box->mdiArea()) box->mdiArea()->setActiveSubWindow(box);
    box->Memo->setFocus(Qt::OtherFocusReason);
}
}  // namespace

bool inputBoxOpen() { return !state().InputBox.isNull(); }

void focusInputBoxText() {
    if (TSectionsF1* box = state().InputBox) toFront(box);
}

bool itemInputBoxOpen() { return !state().ItemInputBox.isNull(); }

void raiseItemInputBox() {
    if (TSectionsF1* box = state().ItemInputBox) toFront(box);
}

void openItemInputBox(const std::string& caption, const std::string* text) {
    auto* box = new TSectionsF1;
    state().ItemInputBox = box;  // before MakeInputBox, which gives this role its Cancel button
    MakeInputBox(box);
    SetBoxLines(box, 3);
    box->setWindowTitle(toQt(caption));
    if (text) SetInputText(box, *text);
    toFront(box);
}

// Also true when the box disappears unanswered, which the guarded pointer notices; false only when
// the program is ending.
bool waitItemInputBox() {
    QPointer<TSectionsF1> box = state().ItemInputBox;
    return waitWhile([&] { return box && !box->answered(); }) != WaitEnd::Terminating;
}

std::string finishItemInputBox() {
    TSectionsF1* box = state().ItemInputBox;
    if (!box) return std::string();
    // Read before CloseBox, while the box still holds its text.
    const std::string text = GetInputText(box);
    CloseBox(box);
    state().ItemInputBox = nullptr;
    return text;
}

void showHowToUseBox(const std::string& text) {
    auto& s = state();
    if (TSectionsF1* old = s.HowToUseBox) {
        CloseBox(old);
        s.HowToUseBox = nullptr;
    }
    processPendingEvents();
    auto* box = new TSectionsF1;
    s.HowToUseBox = box;
    box->setBoxColor(QColor(255, 255, 0));
    box->setTextColor(Qt::black);
    box->setWindowTitle("How to use");
    box->resize(600, box->height());
    processPendingEvents();
    // Handling pending events can close the new box, so the pointer is tested again before each
    // further use.
    if (!s.HowToUseBox) return;
    ShowBoxText(box, text);
    if (!s.HowToUseBox) return;
    // Placed after the text is in, so the height is the final one. Two thirds of the spare height
    // go above the box: 600 high with a box of 300 puts its top at 200.
    const int top = (gameClientHeight() - box->height()) / 3 * 2;
    const int left = (gameWidth() - box->width()) / 2;
    box->move(left, top);
}

}  // namespace vx
