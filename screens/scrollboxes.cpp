#include "screens/scrollboxes.h"

#include <QMdiArea>

#include "app/game.h"
#include "app/state.h"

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

// The boxes are not wired in yet: no box is ever open, and Add, Edit and
// How show nothing.
int boxesBottom() { return 0; }
bool inputBoxOpen() { return false; }
void focusInputBoxText() {}
bool itemInputBoxOpen() { return false; }
void raiseItemInputBox() {}
void openItemInputBox(const std::string&, const std::string*) {}
bool waitItemInputBox() { return false; }
std::string finishItemInputBox() { return {}; }
void showHowToUseBox(const std::string&) {}

}  // namespace vx
