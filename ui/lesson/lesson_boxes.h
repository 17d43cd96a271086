#pragma once
// What the lesson needs from the lesson screens, in one place: the boxes of
// each role, the topic picker, the list workspaces, the draft and the
// publishing menu, with the few operations the interpreter, the resume and
// the game window use on them. Waiting for the student's answer on them is
// LessonScreens' (ui/lesson/lesson_screens.h).
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <string>
#include <vector>


class QWidget;
class InstructionBox;
class TopicPickerDialog;
class ListWorkspace;

namespace vx {

struct Screens;
struct Session;

enum class BoxRole { Instruction, Input, ItemInput, Help, Topic, Draft, Resume, HowToUse };

QPointer<InstructionBox>& boxRef(Screens& screens, BoxRole role);
// A new box of `role` in the game window; the role's reference is set.
InstructionBox* newBox(Session& session, BoxRole role);
// Closes the input box for good and clears its reference; while a replay
// catches up, the box is kept unseen for the next input box (newBox) until
// dropSpareInputBox().
void closeInputBox(Session& session);
void dropSpareInputBox(Screens& screens);
void showBoxText(InstructionBox* box, const std::string& text);
void makeInputBox(InstructionBox* box);
void setBoxLines(InstructionBox* box, int lines);
std::string inputText(InstructionBox* box);
// Replaces the text of an input box and marks it as not changed.
void setInputText(InstructionBox* box, const std::string& text);
QWidget* okButton(InstructionBox* box);
QWidget* buttonBar(InstructionBox* box);
void setBoxCaption(InstructionBox* box, const QString& caption);
QString boxCaption(InstructionBox* box);
// The text the box shows (lines joined by line feeds).
std::string boxText(InstructionBox* box);
void setBoxColours(InstructionBox* box, const QColor& background, const QColor& text);
void setBoxWidth(InstructionBox* box, int width);
void showCancelButton(InstructionBox* box);
void setStayOnTop(InstructionBox* box);
// The box's place in the game window's client area.
QRect boxGeometry(InstructionBox* box);
void setBoxGeometry(InstructionBox* box, const QRect& geometry);
void bringBoxToFront(InstructionBox* box);
// Focuses an input box and its text area; returns the text area.
QWidget* focusInputBox(Screens& screens, InstructionBox* box);
// Closes a box for good and clears the reference.
void closeBox(QPointer<InstructionBox>& ref);
// Closes (as a student would) the help box, if open.
void closeHelpBox(Screens& screens);
// Every box that still exists, for good, in the game window's closing order.
void closeAllBoxes(Screens& screens);
// A help, topic or resume box: coloured, captioned, 600 wide, showing text.
InstructionBox* createHelpLikeBox(Session& session, BoxRole role, const QColor& colour, const QString& caption,
                                  const std::string& text);

// --- topic picker ---
TopicPickerDialog* createTopicPicker(Session& session);
// Adds (or, for the first, fills) the page of topic file n (from 1).
void addTopicPage(TopicPickerDialog* picker, int n, const std::string& fileName, const std::string& topicText,
                  const std::string& topicHelp);
void setPickerGeometry(TopicPickerDialog* picker, const QRect& geometry, int pointSize);
void focusPicker(TopicPickerDialog* picker);
void closePicker(Screens& screens);

// --- list workspaces ---
void minimiseParagraphNotepad(Screens& screens, bool minimise);
// At the review point: Remove and Move shown, list draggable with cursor 3.
void prepareParagraphNotepadForEditing(Screens& screens);
// Hides the paragraph notepad's Done button, if the notepad exists, and
// ends a wait on it with Cancel.
void withdrawParagraphNotepadDone(Session& session);
// Closes the three list workspaces for good (those that exist); the
// lesson's lists are closed and empty.
void closeWorkspaces(Session& session);

// --- publishing phase ---
// The draft box, created if missing, filled with the paragraph and
// captioned "Paragraph".
void showDraft(Session& session);
// The publishing menu at `geometry`; false when it cannot be opened (the
// caller has shown why).
bool openPublishing(Session& session, const QRect& geometry);
void focusPublishingMenu(Screens& screens);
void closePublishing(Screens& screens);

}  // namespace vx
