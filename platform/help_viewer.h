#pragma once
// The program's help: one HTML file ("Davaruro.hlp" in the program
// directory) whose named anchors are the topics ("Record") and the help
// contexts of the controls ("context-1", "context-2", ...). It is shown in
// one help window that follows the teacher's requests and that the program
// closes again when the dialog that asked for it goes.
#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

class QTextBrowser;
class QWidget;

namespace vx {

// How the help file's bytes become its HTML text. The file is in the
// program's single-byte text, whose conversion is the caller's.
using HelpTextDecoder = QString (*)(const QByteArray& bytes);

// Opens the help window (once) on `helpFile` and moves it to the anchor
// `topic`. The window is shown without taking the focus from the window that
// asked for help. False, after our message, when the file cannot be read.
bool showHelpTopic(const QString& helpFile, const QString& topic, HelpTextDecoder decode);
// The anchor of help context n is "context-n".
bool showHelpContext(const QString& helpFile, int context, HelpTextDecoder decode);
QString helpContextAnchor(int context);
// Closes the help window if it is open.
void closeHelp();

// True once after the reader has been in the help window (clicked, typed or
// scrolled there, or closed it): the window they come back to carries on as
// it was, rather than asking for the help again or moving its focus.
bool takeReturnFromHelp();

// Where the help window of `size` goes on `screen` beside the window that
// asked for it, `owner`: on the side with more room, as wide as that room
// allows down to `minWidth`, and otherwise against that edge of the screen,
// covering as little of the owner as it can.
QRect helpPlacement(const QRect& screen, const QRect& owner, QSize size, int minWidth);

// The open help window and its text view, null while none is open.
QWidget* helpWindow();
QTextBrowser* helpBrowser();
// The anchor the window was last moved to.
QString helpAnchor();

}  // namespace vx
