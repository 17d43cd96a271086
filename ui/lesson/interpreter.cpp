/*
 * Runs a lesson script line by line on the state held in the session. RunScript reads a line,
 * moves the script past it, brings the progress up to date and hands the line to dispatch, which
 * chooses a step for a directive, a section name or plain direction text. The steps read their own
 * further lines from the script or the topic file, show them in boxes and wait for the student.
 * StepEnd::Stop from a step ends the run. In a replay the same steps rebuild saved work until the
 * stored progress is reached.
 */
#include "ui/lesson/interpreter.h"

#include <QDir>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/course_file.h"
#include "core/error.h"
#include "core/script_lines.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/screens/messages.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/lesson/file_error_report.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/paragraph_steps.h"
#include "ui/lesson/resume.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/topic_picker.h"

namespace vx {

namespace {

// A picture name and the message shown with it at the start of a section.
struct Reward {
    const char* picture;
    const char* message;
};

// The first entry is the one sectionLine gives an introduction, so its place matters; the others
// are drawn at random. RewardCount must match the list: with too few entries the rest would hold
// null pointers without a compile error.
constexpr Reward Rewards[RewardCount] = {
    {"APPLE", "A healthy start."},
    {"BLOWFISH", "Swimming right along."},
    {"BUTTERFL", "Lovely!"},
    {"CHICK", "Now you're clucking."},
    {"CROWN", "You're tops."},
    {"DRUM", "You're hard to beat."},
    {"HAT", "Hats off to you."},
    {"ICECREAM", "Cool!"},
    {"KEY", "You've found the key."},
    {"KITTEN", "You're purring."},
    {"GLASSES", "Spectacular!"},
    {"WATMELON", "Outstanding!"},
    {"SHIP2", "Sailing along."},
    {"LIGHT", "Things are looking bright."},
    {"MIXER", "You aren't mixed up."},
    {"OWL", "You're a wise bird."},
    {"PALM", "Things are branching out."},
    {"PUMPKIN", "Beautiful."},
    {"PUP", "Doggone good."},
    {"RAINBOW", "Things are brightening up."},
    {"SNOWMAN", "You're getting warmer."},
    {"TRAILER", "Moving along."},
    {"TRUMPET", "Blow your horn."},
    {"TULIP", "You're blossoming."},
    {"NEST", "You're on top of things."},
    {"SHIP", "Smooth sailing."},
    {"FLOWER", "You're flowering."},
    {"STRAWBE", "That's sweet."},
};

}  // namespace

Screens& Interpreter::windows() { return session_.screens; }

// A lesson stopped in the middle of a replay holds only part of the saved
// work: leaving it must not write that part over the whole.
void Interpreter::protectSavedWork() {
    // Outside a replay the lists are complete, so saving is left as it is.
    if (!st().lesson.Replaying) return;
    st().records.holdSaving();
    endReplay(st());
}

// Null while there is no instruction box, which is how needMet tests for the sections step.
InstructionBox* Interpreter::instructionBox() { return windows().InstructionBox.data(); }

// Position of the script after the line just read; the end of the script
// counts as its size, so a lesson left at its end resumes there.
qint32 Interpreter::scriptPosition() {
    TFileU* f = st().lesson.ScriptFile.get();
    if (!f) return 0;
    const qint32 p = f->Position();
    // A negative position would also compare below any stored progress, and a replay that reaches
    // the script's end could not finish there.
    return p < 0 ? qint32(f->Size()) : p;
}

// The same list, in the same order, as the topic picker shows.
std::vector<std::string> Interpreter::topicFiles() { return topicFileNames(st().settings.ProgramDir); }

// --- steps ---

void Interpreter::titleStep() {
    // RunScript has already moved past the directive, so the current line is the title. It is
    // consumed even without a game window, or it would be run as a direction.
    TFileU* script = st().lesson.ScriptFile.get();
    if (windows().GameF) windows().GameF->setWindowTitle(toQt(script->CurrentLine()));
    script->NextLine();
}

void Interpreter::sectionsStep() {
    auto& s = st();
    TFileU* script = s.lesson.ScriptFile.get();
    // Started afresh, so that running the script again does not list the sections twice.
    s.lesson.SectionList.clear();
    for (;;) {
        const std::string name = script->CurrentLine();
        // The blank line that ends the list is left unread; RunScript skips it.
        if (name.empty() || script->CursorEmpty()) break;
        script->NextLine();
        appendSection(s.lesson.SectionList, name);
    }
    if (!windows().InstructionBox) newBox(st(), BoxRole::Instruction);
    InstructionBox* box = instructionBox();
    const int width = windows().GameF ? windows().GameF->clientWidth() : boxGeometry(box).width();
    QRect g = boxGeometry(box);
    setBoxGeometry(box, QRect(0, 0, width, g.height()));
}

StepEnd Interpreter::showScreensStep() {
    auto& s = st();
    s.lesson.TopicCount = int(topicFiles().size());
    if (s.lesson.TopicCount == 0) {
        showProgramMessage("No *.thm files", "File not found");
        terminateApplication();
        // Stop makes RunScript return at once, before a later step can ask for a topic that does
        // not exist.
        return StepEnd::Stop;
    }
    return StepEnd::Next;
}

// The topic a resumed lesson takes from its hold file. Hold files lie where
// every student can write, so the name is used only when it is the plain
// name of an existing topic file of the program directory.
bool Interpreter::loadTopicFromHold(const std::string& name) {
    const std::vector<std::string> topics = topicFiles();
    // "../A.thm" is refused for its slash and an empty name for being empty; "A.thm" passes here
    // but must still be in the list of topic files.
    const bool plain = !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                       name != "." && name != "..";
    if (!plain || std::find(topics.begin(), topics.end(), name) == topics.end()) return false;
    openTopic(name);
    topicFileOpened(st());
    return true;
}

// Offers the topics and leaves with one opened. The live path builds a picker and waits for a
// choice, while a replay takes the name from the hold file; both read the same script lines, so
// the script stands at the same place afterwards.
StepEnd Interpreter::chooseFromStep() {
    auto& s = st();
    TFileU* script = s.lesson.ScriptFile.get();
    // A replay takes the topic from the saved work: the picker would only be
    // built to be closed again unseen.
    TopicPickerDialog* picker = s.lesson.Replaying ? nullptr : createTopicPicker(st());
    // The handler builds a short-lived Interpreter, which is enough because the lesson's state
    // lives in the session. With the picker as context, the connection ends when the picker is
    // destroyed.
    if (picker)
        QObject::connect(picker, &TopicPickerDialog::topicChosen, picker,
                         [&s](const std::string& name) { Interpreter(s).openTopic(name); });
    hideBar();
    showInstruction(script->CurrentLine());
    processPendingEvents();
    if (picker) {
        const QRect ig = boxGeometry(instructionBox());
        const int gameWidth = windows().GameF ? windows().GameF->width() : ig.width();
        const int clientHeight = windows().GameF ? windows().GameF->clientHeight() : 480;
        // The picker fills the space under the instruction box, less 64 pixels. With a game window
        // 800 wide, a client height of 600 and a box at the top 125 high, it is 640 wide and 411
        // high.
        setPickerGeometry(picker,
                          QRect(0, ig.top() + ig.height(), int(std::lround(gameWidth * 0.8)),
                                clientHeight - ig.top() - ig.height() - 64),
                          gameWidth > 648 ? 12 : 10);
    }
    // Counted again from zero because the count also numbers the pages, from 1.
    s.lesson.TopicCount = 0;
    for (const std::string& name : topicFiles()) {
        ++s.lesson.TopicCount;
        // Read in a replay too: a topic file that cannot be read is reported.
        TFileU topic(vx::systemStorage(), s.settings.ProgramDir + name, fileErrorReporter(s));
        // A topic file opens with its text line and then its help line. The first character of the
        // help line is a marker and is dropped; an empty line is passed on as it is, since
        // substr(1) on it would throw.
        const std::string text = topic.CurrentLine();
        const std::string help = topic.NextLine();
        if (picker) addTopicPage(picker, s.lesson.TopicCount, name, text, help.empty() ? help : help.substr(1));
    }
    script->NextLine();
    readHelpLine();
    if (s.lesson.Replaying) {
        // The hold file is read in sequence, so these three reads must keep their order. Without a
        // hold file the name is empty, loadTopicFromHold refuses it and the lesson stops.
        HoldReader* hold = holdFile(st());
        s.lesson.TopicFileName = hold ? hold->readLine() : std::string();
        s.lesson.Response = hold ? hold->readLine() : std::string();
        s.lesson.TopicSentence = hold ? hold->readLine() : std::string();
        const std::string name = s.lesson.TopicFileName;
        // As the picker's closing does.
        lessonScreens().withdrawOk(instructionBox());
        // The replay is still on here, so stopLesson also keeps the partly rebuilt work from being
        // saved.
        if (!loadTopicFromHold(name)) {
            return stopLesson(QString("The saved work names the topic \"%1\", which is not one of this course's "
                                      "topic files. Your work cannot be resumed; please ask your teacher.")
                                  .arg(pathText(name)));
        }
        restoreBar();
        return StepEnd::Next;
    }
    focusPicker(picker);
    if (lessonScreens().waitForTopicChoice() == Answer::Terminating) return StepEnd::Stop;
    closeHelpBox(windows());
    restoreBar();
    // The topicChosen handler opens the file during the wait; null means the wait ended without a
    // choice.
    if (!s.lesson.TopicFile) return stopLesson("No topic was chosen.");
    topicFileOpened(st());
    return StepEnd::Next;
}

// Starts on the topic file's third line, where openTopic leaves it, and ends on the fourth, the
// help line, without moving past it. The topic steps after it therefore begin with NextLine, not
// CurrentLine.
StepEnd Interpreter::responseStep() {
    auto& s = st();
    TFileU* topic = s.lesson.TopicFile.get();
    hideBar();
    showInstruction(topic->CurrentLine());
    topic->NextLine();
    processPendingEvents();
    const std::string help = topic->CurrentLine();
    s.lesson.StepHelp = help.empty() ? help : help.substr(1);
    InstructionBox* input = createInputBox(1);
    if (waitForOk(input) == StepEnd::Stop) return StepEnd::Stop;
    restoreBar();
    // Read before the box is closed. In a replay the response already came from the hold file and
    // must not be overwritten by what the box holds.
    if (!s.lesson.Replaying && windows().InputBox) s.lesson.Response = inputText(windows().InputBox);
    closeInputBox(st());
    return StepEnd::Next;
}

StepEnd Interpreter::themeStep() {
    auto& s = st();
    TFileU* topic = s.lesson.TopicFile.get();
    // NextLine moves on and returns the new line, so this leaves behind the help line on which the
    // step before ended.
    showInstruction(topic->NextLine());
    processPendingEvents();
    const std::string help = topic->NextLine();
    // A missing marker is reported but does not stop the step; the line still serves as help, less
    // its first character.
    if (!isHelpLine(help)) showProgramMessage(toQt(std::string(ThemeScriptError)), toQt(std::string(InternalErrorCaption)));
    s.lesson.StepHelp = help.empty() ? help : help.substr(1);
    return waitForOk(instructionBox());
}

StepEnd Interpreter::completeStep() {
    auto& s = st();
    TFileU* topic = s.lesson.TopicFile.get();
    // RunScript has set the progress past this directive. Setting it back to the section's start
    // makes a save during the unfinished sentence resume from there.
    progressCheckpoint();
    hideBar();
    showInstruction(topic->NextLine());
    InstructionBox* input = createInputBox(3);
    showBoxText(input, topic->NextLine() + " ");
    setBoxLines(input, 3);
    keepListsBelowInputBox();
    // The student must change the sentence start before OK takes it.
    std::string start = inputText(input) + " ";
    setInputText(input, start);
    focusInputBox(windows(), input);
    const std::string help = topic->NextLine();
    s.lesson.StepHelp = help.empty() ? help : help.substr(1);
    // On Stop the input box is left open and the bar hidden; the run is over.
    if (waitForOk(input) == StepEnd::Stop) return StepEnd::Stop;
    closeInputBox(st());
    restoreBar();
    return StepEnd::Next;
}

void Interpreter::printSaveStep() {
    TFileU* script = st().lesson.ScriptFile.get();
    // Taken before the instruction and help lines are read, so the position is the one just after
    // the directive.
    setPT(st(), scriptPosition());
    hideBar();
    showInstruction(script->CurrentLine());
    script->NextLine();
    processPendingEvents();
    readHelpLine();
}

// Handles a line that is neither a directive nor a section name. Its box is tested here because
// enforceNeeds works only from a directive's table entry. The line after it in the script must be
// its help line.
StepEnd Interpreter::directionLine(const std::string& line) {
    InstructionBox* ib = instructionBox();
    if (!ib) return stopLesson(toQt(std::string(DirectionLineNeed.stop)));
    QWidget* bar = buttonBar(ib);
    // restoreBar makes the box taller each time it is called, so it is called only when the bar is
    // really hidden.
    if (bar && bar->isHidden()) restoreBar();
    showInstruction(line);
    processPendingEvents();
    readHelpLine();
    return waitForOk(instructionBox());
}

StepEnd publishingPhase();

// Starts the section named by the line: caption, section list, reward and, at the first edit
// section, the point to which a review returns. A name not in the list, or a missing instruction
// box, leads to the publishing phase instead.
StepEnd Interpreter::sectionLine(const std::string& line) {
    auto& s = st();
    const std::string name = sectionName(line);
    const std::size_t p = sectionPosition(s.lesson.SectionList, name);
    if (p == 0 || !instructionBox()) return publishingPhase();
    // The text runs from this section to the end of the list: a position of 1 gives the whole
    // list, a position of 7 leaves out the first six characters.
    if (windows().GameF)
        windows().GameF->setSectionText(toQt(s.lesson.SectionList.substr(p - 1)));  // p counts from 1
    setBoxCaption(instructionBox(), toQt(name));
    // Kept for progressCheckpoint, which sets the progress back to this place.
    s.lesson.SectionStart = scriptPosition();
    // bounded() leaves out its upper limit, so the index stays within 0 to RewardCount - 1. An
    // introduction overrides it with 0 and plays no sound.
    int r = int(QRandomGenerator::global()->bounded(RewardCount));
    if (isIntroSection(name)) {
        r = 0;
    } else if (s.settings.SoundOn && !s.lesson.Replaying) {
        playSound("VXNEXT.WAV");
    }
    if (windows().GameF) windows().GameF->showReward(Rewards[r].picture, Rewards[r].message);
    // An empty cursor means no review point yet, so a later edit section does not move the first
    // one.
    if (isEditSection(name) && s.lesson.ReviewScriptPos.isEmpty()) {
        if (windows().GameF) windows().GameF->enableReview();
        TFileU* script = s.lesson.ScriptFile.get();
        // The section line has already been read. Stepping back saves the cursor on that line, so
        // a return to the review point runs the section again from its heading; NextLine then puts
        // the script where it was.
        script->PrevLine();
        s.lesson.ReviewScriptPos = script->SaveCursor();
        script->NextLine();
        s.lesson.ReviewTopicPos = s.lesson.TopicFile ? s.lesson.TopicFile->SaveCursor() : SavedCursor();
        s.lesson.ReviewProgress = progress(st());
        prepareParagraphNotepadForEditing(windows());
    }
    return StepEnd::Next;
}

// Shows the publishing menu and the draft and waits until the student is done. It is reached from
// a section line that is not in the list and from the end of the script.
StepEnd Interpreter::publishingPhase() {
    auto& s = st();
    if (!windows().InstructionBox) {
        // A script without sections has nothing to show the phase in.
        newBox(st(), BoxRole::Instruction);
        if (windows().GameF) setBoxGeometry(instructionBox(), QRect(0, 0, windows().GameF->clientWidth(), 125));
    }
    minimiseParagraphNotepad(windows(), true);
    // The menu takes the top 99 pixels and the instruction box is moved directly beneath it,
    // keeping its width and height.
    const QRect ig = boxGeometry(instructionBox());
    const bool menu = openPublishing(st(), QRect(0, 0, ig.width(), 99));
    setBoxGeometry(instructionBox(), QRect(ig.left(), 99, ig.width(), ig.height()));
    hideBar();
    showDraft(st());
    if (QWidget* ok = okButton(instructionBox())) ok->show();
    if (menu) focusPublishingMenu(windows());
    if (s.settings.SoundOn) playSound("VXSTAR.WAV");
    // This wait holds even during a replay: the student goes on from here.
    if (lessonScreens().waitForBox(windows().InstructionBox, /*duringReplay=*/true) == Answer::Terminating)
        return StepEnd::Stop;
    closeHelpBox(windows());
    minimiseParagraphNotepad(windows(), false);
    closePublishing(windows());
    closeBox(boxRef(windows(), BoxRole::Draft));
    // Position 0 means the script went back to its start during the wait, as beginNewTopic does;
    // the sections step will then make a new box.
    if (s.lesson.ScriptFile && s.lesson.ScriptFile->Position() == 0) closeBox(boxRef(windows(), BoxRole::Instruction));
    return StepEnd::Next;
}

// Passes on the directives that dispatch does not handle itself. One not listed here does nothing
// and the script goes on. Pick and PickAll share a step and differ only in the flag.
StepEnd Interpreter::paragraphStep(Directive d, const std::string& line) {
    switch (d) {
    case Directive::PreBoxTitle: return PreBoxTitleStep();
    case Directive::Pre: return PreStep(line);
    case Directive::WriteTopic: return WriteTopicStep();
    case Directive::PickInst: return PickInstStep();
    case Directive::Loop: return LoopStep();
    case Directive::SelectWrite: return SelectWriteStep();
    case Directive::GotoLoop: return GotoLoopStep();
    case Directive::Pick: return PickStep(false);
    case Directive::PickAll: return PickStep(true);
    case Directive::ShowParagraph: return ShowParagraphStep();
    case Directive::EditParagraph: return EditParagraphStep();
    case Directive::ClearParagraph: return ClearParagraphStep();
    case Directive::WriteConclusion: return WriteConclusionStep();
    default: return StepEnd::Next;
    }
}

// The steps rely on the needs that the directive table has the lesson hold
// them to: they are tested here, before the step runs.
StepEnd Interpreter::dispatch(const std::string& line) {
    // Directives are tried first, so a line that matches one is not looked at as a section name.
    const std::optional<Directive> found = matchDirective(line);
    if (!found) {
        if (lineKind(line) == LineKind::Section) return sectionLine(line);
        return directionLine(line);
    }
    const Directive d = *found;
    // Needs with another enforcement time are not tested here; enforceNeeds passes them over.
    if (enforceNeeds(d, Enforced::OnArrival) == StepEnd::Stop) return StepEnd::Stop;
    switch (d) {
    case Directive::Title: titleStep(); return StepEnd::Next;
    case Directive::Sections: sectionsStep(); return StepEnd::Next;
    case Directive::ShowScreens: return showScreensStep();
    case Directive::ChooseFrom: return chooseFromStep();
    case Directive::ResponseAfterChoice: return responseStep();
    case Directive::Theme: return themeStep();
    case Directive::Complete: return completeStep();
    case Directive::PrintSave: printSaveStep(); return StepEnd::Next;
    default: return paragraphStep(d, line);
    }
}


// The index is not checked: it must lie from 0 to RewardCount - 1.
const char* rewardPicture(int index) { return Rewards[index].picture; }
const char* rewardMessage(int index) { return Rewards[index].message; }

// Blocks until the box is dismissed, while events go on being handled.
void Interpreter::showProgramMessage(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, windows().GameF);
    box.exec();
}

// Whether what a need stands for exists in the lesson now.
bool Interpreter::needMet(Need need, Directive d) {
    auto& s = st();
    switch (need) {
    case Need::Sections: return instructionBox() != nullptr;
    case Need::Choice: return s.lesson.TopicFile != nullptr;
    case Need::PreBoxTitle: return true;  // an empty caption does no harm
    case Need::Pre: return !windows().PreBox.isNull();
    case Need::WriteTopic: return !windows().WritingNotepad.isNull();
    case Need::Loop:
        // Each goes back to the loop's start in the file it returns in:
        // "//goto loop" in the script, "//select write" in the topic file.
        if (d == Directive::GotoLoop) return !s.lesson.LoopScriptPos.isEmpty();
        return s.lesson.TopicFile && !s.lesson.LoopTopicPos.isEmpty();
    case Need::Pick: return !windows().ParagraphNotepad.isNull();
    }
    return true;
}

// Tests the needs in table order and stops the lesson at the first unmet one, with that need's own
// message. Empty slots are skipped.
StepEnd Interpreter::enforceNeeds(Directive d, Enforced when) {
    for (const std::optional<Requirement>& r : directiveRules(d).needs)
        if (r && r->enforced == when && !needMet(r->need, d)) return stopLesson(toQt(std::string(r->stop)));
    return StepEnd::Next;
}

StepEnd Interpreter::stopLesson(const QString& reason) {
    // Comes before the message, because events run while the message box is open and a save then
    // must not write half-rebuilt lists.
    protectSavedWork();
    showProgramMessage(reason + "\n\nThe lesson cannot go on.", "Lesson stopped");
    // Leaving the interpreter keeps everything as it stands; the student's
    // record is still saved when the game window closes.
    return StepEnd::Stop;
}

// Replaces the open topic file and leaves the new one on its third line: the first is kept as the
// topic's text and the second, its help line, is passed over. responseStep relies on that place.
void Interpreter::openTopic(const std::string& name) {
    auto& s = st();
    s.lesson.TopicFile =
        std::make_unique<TFileU>(vx::systemStorage(), s.settings.ProgramDir + name, fileErrorReporter(s));
    s.lesson.TopicFileName = name;
    s.lesson.TopicText = s.lesson.TopicFile->CurrentLine();
    if (vx::LessonWindow* game = windows().GameF) game->enableTopic();
    s.lesson.TopicFile->NextLine();
    s.lesson.TopicFile->NextLine();
}

void Interpreter::hideBar() {
    if (InstructionBox* ib = instructionBox())
        if (QWidget* bar = buttonBar(ib)) bar->hide();
}

// Adds 41 pixels on every call, even when the bar is already showing: a box 84 high becomes 125,
// and 166 after a second call. Use it once after the bar has been hidden.
void Interpreter::restoreBar() {
    InstructionBox* ib = instructionBox();
    if (!ib) return;
    QRect g = boxGeometry(ib);
    g.setHeight(g.height() + 41);
    setBoxGeometry(ib, g);
    if (QWidget* bar = buttonBar(ib)) bar->show();
}

void Interpreter::showInstruction(const std::string& text) {
    if (InstructionBox* ib = instructionBox()) showBoxText(ib, text);
}

// Takes the script's current line as the step's help and moves past it. A line without the marker
// is reported, but is consumed all the same so that the script keeps its place.
void Interpreter::readHelpLine() {
    auto& s = st();
    TFileU* script = s.lesson.ScriptFile.get();
    const std::string line = script->CurrentLine();
    if (!isHelpLine(line)) showProgramMessage(toQt(std::string(SourceScriptError)), toQt(std::string(InternalErrorCaption)));
    s.lesson.StepHelp = line.empty() ? line : line.substr(1);
    script->NextLine();
    // This help text stands for one kept in the topic file. Fetching it moves the topic file on by
    // a line, so the script and the topic file must agree on where it is used.
    if (s.lesson.StepHelp == ThemeHelp && s.lesson.TopicFile) s.lesson.StepHelp = s.lesson.TopicFile->NextLine();
}

// Waits on a box and clears away a help box left open. When the program is ending it returns at
// once and leaves the windows alone.
Answer Interpreter::waitForAnswer(InstructionBox* box) {
    const Answer answer = lessonScreens().waitForBox(box);
    if (answer == Answer::Terminating) return answer;
    if (windows().HelpBox) {
        closeHelpBox(windows());
        processPendingEvents();
    }
    // Asked again because the program may have begun to end while the pending events were handled.
    return terminating() ? Answer::of(Answer::Terminating) : answer;
}

StepEnd Interpreter::waitForOk(InstructionBox* box) {
    return waitForAnswer(box) == Answer::Terminating ? StepEnd::Stop : StepEnd::Next;
}

// In a replay the stored progress is the goal that RunScript compares with, so it must not change.
// Otherwise, with a section starting at 400 and the script at 520, it goes back to 400.
void Interpreter::progressCheckpoint() {
    if (!st().lesson.Replaying) setProgress(st(), st().lesson.SectionStart);
}

InstructionBox* Interpreter::createInputBox(int lines) {
    InstructionBox* box = newBox(st(), BoxRole::Input);
    makeInputBox(box);
    setBoxLines(box, lines);
    return box;
}

void Interpreter::playSound(const char* name) {
    if (windows().GameF) windows().GameF->playSound(name);
}

// Puts the script, the topic file and the progress back to what sectionLine saved at the first
// edit section. Without a review point nothing changes. The two files must go back together, since
// the steps read them in parallel.
void Interpreter::returnToReviewPoint() {
    auto& s = st();
    if (s.lesson.ReviewScriptPos.isEmpty() || !s.lesson.ScriptFile) return;
    s.lesson.ScriptFile->RestoreCursor(s.lesson.ReviewScriptPos);
    if (s.lesson.TopicFile) s.lesson.TopicFile->RestoreCursor(s.lesson.ReviewTopicPos);
    withdrawParagraphNotepadDone(st());
    lessonScreens().withdrawOk(instructionBox());
    // Without this a save would still carry the later position, although the script now stands at
    // the edit section.
    setProgress(st(), s.lesson.ReviewProgress);
}

// Sets the script back to its start and drops the topic. The file is released before
// topicFileClosed is called, and OK is withdrawn last, when the script is already at its start.
void Interpreter::beginNewTopic() {
    auto& s = st();
    if (s.lesson.ScriptFile) s.lesson.ScriptFile->ResetCursor();
    s.lesson.TopicFile.reset();
    topicFileClosed(st());
    closeWorkspaces(st());
    lessonScreens().withdrawOk(instructionBox());
}

// The lesson's main loop. It returns when the program is ending, a step says Stop or an error is
// caught; the script's end alone does not end it.
void Interpreter::RunScript() {
    auto& s = st();
    for (;;) {
        if (terminating()) return;
        TFileU* script = s.lesson.ScriptFile.get();
        if (!script || script->CursorEmpty()) {
            // The script ended before the stored Progress (cut short, or too
            // long to load): the lists were never rebuilt, and a save now
            // would write them empty over the student's work.
            if (s.lesson.Replaying) {
                stopLesson("The lesson's script ends before the place where your work was left, so your work "
                           "cannot be resumed; it has been kept as it was. Please ask your teacher.");
                return;
            }
            if (publishingPhase() == StepEnd::Stop) return;
            // If the publishing phase set the script back, it now runs from the top; if not, the
            // loop finds its end again and reopens the phase.
            continue;
        }
        const std::string line = script->CurrentLine();
        // Done before dispatch because steps expect the script on the line after their own, and
        // because the progress is measured there.
        script->NextLine();
        if (s.lesson.Replaying) {
            // Ends the replay before the line is dispatched, so the step the student was in runs
            // live. With a stored progress of 520, a line ending at 480 is replayed and one ending
            // at 520 is not.
            if (scriptPosition() >= progress(st())) endReplay(st());
        } else {
            setProgress(st(), scriptPosition());
        }
        // Blank lines are skipped only after the progress has been dealt with, so they count
        // towards it.
        if (line.empty()) continue;
        try {
            if (dispatch(line) == StepEnd::Stop) return;
        } catch (const VxError& e) {
            // An unreadable file or a number that is not one: the step
            // cannot go on, and neither can the lesson.
            protectSavedWork();
            showErrorMessage(st(), QString::fromLocal8Bit(e.what()));
            return;
        }
    }
}

}  // namespace vx
