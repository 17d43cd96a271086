#pragma once
// The interpreter: runs the main script line by line inside the handler that
// started the lesson, waiting for the student in nested event loops. The
// procedures below are shared with the paragraph-building steps.
#include <QString>
#include <string>

#include "core/script_lines.h"
#include "ui/lesson/lesson_screens.h"

class QWidget;
class InstructionBox;

namespace vx {

// Runs until the application terminates (or no topic file exists).
void RunScript();

// How a step ends: go on with the main loop, or leave the interpreter
// (the application is terminating, or the lesson cannot go on).
enum class StepEnd { Next, Stop };

// --- what the student's Review and New Topic do while the interpreter waits ---
// Review: back to the review point; ends the current wait.
void returnToReviewPoint();
// New Topic: back to the first script line with no topic and no lists;
// ends the publishing phase's wait.
void beginNewTopic();

// --- procedures of the steps ---
void hideBar();
void restoreBar();
// Shows a text (single-byte) in the instruction box.
void showInstruction(const std::string& text);
// The script's current line must be a "?" help line: it becomes StepHelp
// (or, for "?//theme", the topic file's next line) and the script moves on.
void readHelpLine();
// Waits for the student's answer to `box` (LessonScreens::waitForBox), then
// closes the help box. Terminating when the application is terminating.
Answer waitForAnswer(InstructionBox* box);
// The same where only going on matters: Stop when terminating.
StepEnd waitForOk(InstructionBox* box);
// While not replaying, Progress goes back to the start of the section.
void progressCheckpoint();
// A new input box under the instruction box, sized for `lines` lines.
InstructionBox* createInputBox(int lines);
// Plays a sound of the program directory through the game window's player.
void playSound(const char* name);
// A message of the program: OK only, no icon.
void showProgramMessage(const QString& text, const QString& caption);
// Stops the lesson on a script it cannot run, with our message naming why;
// always Stop.
StepEnd stopLesson(const QString& reason);
// The directive table's needs of `d` that the lesson holds it to at `when`:
// Stop, with the reason of the first one the lesson has not met; Next when
// all are met.
StepEnd enforceNeeds(Directive d, Enforced when);

// Opens a topic file of the program directory as the lesson's topic: its
// first line is the topic text, and its steps start on the third line, after
// the help line. The game window's topic button comes on. A file that
// cannot be read is shown in the file error report.
void openTopic(const std::string& name);

// Record fields the interpreter keeps up to date.
qint32 progress();
void setProgress(qint32 value);
void setPT(qint32 value);

// The rewards: picture resource and message for index 0 to 27.
constexpr int RewardCount = 28;
const char* rewardPicture(int index);
const char* rewardMessage(int index);

}  // namespace vx
