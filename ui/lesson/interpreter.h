#pragma once
// The interpreter: runs the main script line by line inside the handler that
// started the lesson, waiting for the student in nested event loops, with
// the session it is handed. The paragraph-building steps
// (ui/lesson/paragraph_steps.cpp) are its steps too and share its
// procedures. It holds nothing but the session: one made where the lesson
// runs and one made where the student's Review or New Topic calls it off
// work on the same lesson.
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "core/course_file.h"
#include "core/paragraph_model.h"
#include "core/script_lines.h"
#include "ui/lesson/lesson_screens.h"

class QColor;
class QWidget;
class InstructionBox;
class ListWorkspace;

namespace vx {

struct Session;
struct Screens;

// How a step ends: go on with the main loop, or leave the interpreter
// (the application is terminating, or the lesson cannot go on).
enum class StepEnd { Next, Stop };

class Interpreter {
public:
    explicit Interpreter(Session& session) : session_(session) {}

    // Runs until the application terminates (or no topic file exists).
    void RunScript();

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

    // --- the steps that build the paragraph ---
    // Each is called with the script cursor on the line after its directive;
    // each returns Stop when the interpreter must leave (application
    // terminating, or a script the lesson cannot run).
    StepEnd PreBoxTitleStep();
    // `directive` is the whole "//pre" line (its count follows the blank).
    StepEnd PreStep(const std::string& directive);
    StepEnd WriteTopicStep();
    StepEnd PickInstStep();
    StepEnd LoopStep();
    StepEnd SelectWriteStep();
    StepEnd GotoLoopStep();
    // "//pick" moves one sentence, "//pick all" (`all`) goes on until done.
    StepEnd PickStep(bool all);
    StepEnd ShowParagraphStep();
    StepEnd EditParagraphStep();
    StepEnd ClearParagraphStep();
    StepEnd WriteConclusionStep();

    // The input box opens under the directions, where the lists in view begin:
    // each list moves down below it, keeping its side and width, so that the
    // sentences the student writes about stay readable.
    void keepListsBelowInputBox();

private:
    Session& st() { return session_; }
    // The session's window references.
    Screens& windows();
    LessonScreens lessonScreens() { return LessonScreens(session_); }

    // interpreter.cpp
    void protectSavedWork();
    InstructionBox* instructionBox();
    qint32 scriptPosition();
    std::vector<std::string> topicFiles();
    void titleStep();
    void sectionsStep();
    StepEnd showScreensStep();
    bool loadTopicFromHold(const std::string& name);
    StepEnd chooseFromStep();
    StepEnd responseStep();
    StepEnd themeStep();
    StepEnd completeStep();
    void printSaveStep();
    StepEnd directionLine(const std::string& line);
    StepEnd sectionLine(const std::string& line);
    StepEnd publishingPhase();
    StepEnd paragraphStep(Directive d, const std::string& line);
    StepEnd dispatch(const std::string& line);
    bool needMet(Need need, Directive d);

    // paragraph_steps.cpp
    StepEnd missing(const char* step, const char* what);
    TFileU* script();
    TFileU* topic();
    ParagraphModel& model();
    ItemList& ideas();
    ItemList& sentences();
    ItemList& paragraph();
    ListWorkspace* newWorkspace(QPointer<ListWorkspace>& ref, ItemList& list, const std::string& caption,
                                const QColor& colour, const char* icon);
    ListWorkspace* ensurePreBox();
    void endWritingLoop();
    void offerSentenceBox();
    StepEnd askForSentence();

    Session& session_;
};

// Record fields the interpreter keeps up to date, in the session's
// signed-in record.
qint32 progress(Session& session);
void setProgress(Session& session, qint32 value);
void setPT(Session& session, qint32 value);

// The rewards: picture resource and message for index 0 to 27.
constexpr int RewardCount = 28;
const char* rewardPicture(int index);
const char* rewardMessage(int index);

}  // namespace vx
