#pragma once
// What the list workspaces need from the boxes and the game window of their
// session: the boxes they sit under, the item input box of Add and Edit, the
// how-to-use box, and the interpreter's input box that locks the lists'
// selection.
#include <string>

#include "ui/screens/screen_answer.h"

namespace vx {

struct Screens;
struct Session;

// The game window's client area (toolbar and status strip included, as the
// layout rules count it); 0 when there is no game window.
int gameClientWidth(const Screens& screens);
int gameClientHeight(const Screens& screens);
int gameWidth(const Screens& screens);
// The toolbar and status strip: the part of the client height that the
// child windows cannot use.
constexpr int GameChromeHeight = 61;

// Bottom edge of the input box when one exists, else of the instruction box;
// 0 when neither exists.
int boxesBottom(const Screens& screens);

bool inputBoxOpen(const Screens& screens);
// Brings the interpreter's input box to the front with its text focused.
void focusInputBoxText(const Screens& screens);

// The item input box of Add and Edit (at most one in the whole program).
bool itemInputBoxOpen(const Screens& screens);
void raiseItemInputBox(const Screens& screens);
// A new item input box, captioned, optionally holding `text`.
void openItemInputBox(Session& session, const std::string& caption, const std::string* text);
// Waits for the student's answer to the box, from its signal: Ok from OK
// or closing it, Cancel from its Cancel or Escape or when the box goes;
// Terminating when the application is terminating (the box is then left
// alone).
Answer waitItemInputBox(const Screens& screens);
// The typed text, and closing the box for good.
std::string finishItemInputBox(Screens& screens);

// The how-to-use box, replacing any open one, showing `text`.
void showHowToUseBox(Session& session, const std::string& text);

}  // namespace vx
