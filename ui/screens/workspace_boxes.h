#pragma once
// What the list workspaces need from the boxes and the game window: the
// boxes they sit under, the item input box of Add and Edit, the how-to-use
// box, and the interpreter's input box that locks the lists' selection.
#include <string>

#include "ui/screens/screen_answer.h"

namespace vx {

// The game window's client area (toolbar and status strip included, as the
// layout rules count it); 0 when there is no game window.
int gameClientWidth();
int gameClientHeight();
int gameWidth();
// The toolbar and status strip: the part of the client height that the
// child windows cannot use.
constexpr int GameChromeHeight = 61;

// Bottom edge of the input box when one exists, else of the instruction box;
// 0 when neither exists.
int boxesBottom();

bool inputBoxOpen();
// Brings the interpreter's input box to the front with its text focused.
void focusInputBoxText();

// The item input box of Add and Edit (at most one in the whole program).
bool itemInputBoxOpen();
void raiseItemInputBox();
// A new item input box, captioned, optionally holding `text`.
void openItemInputBox(const std::string& caption, const std::string* text);
// Waits for the student's answer to the box, from its signal: Ok from OK
// or closing it, Cancel from its Cancel or Escape or when the box goes;
// Terminating when the application is terminating (the box is then left
// alone).
Answer waitItemInputBox();
// The typed text, and closing the box for good.
std::string finishItemInputBox();

// The how-to-use box, replacing any open one, showing `text`.
void showHowToUseBox(const std::string& text);

}  // namespace vx
