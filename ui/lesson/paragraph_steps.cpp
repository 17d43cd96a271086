/*
 * Runs the script steps that turn a student's ideas into a paragraph. Ideas gather in the pre box,
 * a picked idea is written up as a sentence in the writing notepad, and sentences then move to the
 * paragraph notepad, where they are shown, edited and given a conclusion. The steps read their
 * operands at the script cursor and hand state on through the session's lesson: stored directions,
 * the required count and the two cursors saved for the loop. Waiting runs nested event loops in
 * which windows can close, so window references are tested again afterwards. In a replay most
 * waits answer at once and the lists are filled from saved work, so the steps still move the
 * cursors but add nothing themselves.
 */
#include "ui/lesson/paragraph_steps.h"

#include <QString>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "core/course_file.h"
#include "core/script_lines.h"
#include "core/text.h"
#include "platform/wait.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_screens.h"
#include "ui/lesson/resume.h"
#include "ui/screens/draft_view.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"
#include "ui/screens/workspace_boxes.h"

namespace vx {

const char* const PickHowText =
    "Keyboard: Use arrow keys to move highlight and press Enter on your choice.\\\\Mouse: Double-click on your "
    "choice, or click on your choice and then click the Pick button.";
const char* const DoneHint = "\\Press the Done button to end writing.";
const char* const MovingHowText =
    "Keyboard: Use arrow keys to move the highlight; press Enter to move the text into the other box. To undo "
    "moves, click Undo or use Ctrl-Z.\\\\Mouse: Drag the text from one box to the other and drop. The dropped text "
    "will be added to the end.";
// The same as MovingHowText but for the last sentence; PickStep changes to it when Done is
// offered.
const char* const MovingDoneHowText =
    "Keyboard: Use arrow keys to move the highlight; press Enter to move the text into the other box. To undo "
    "moves, click Undo or use Ctrl-Z.\\\\Mouse: Drag the text from one box to the other and drop. The dropped text "
    "will be added to the end.\\\\Press the Done button to end.";

// A step that needs a list the script has not made yet cannot run.
StepEnd Interpreter::missing(const char* step, const char* what) {
    // `what` completes the sentence: step "//pick" with "its lists were closed" reads: The
    // script's "//pick" step comes before its lists were closed.
    return stopLesson(QString("The script's \"%1\" step comes before %2.").arg(step, what));
}

// Borrowed pointers: the lesson owns both files. They are null when it holds none, which forwardTo
// accepts.
TFileU* Interpreter::script() { return st().lesson.ScriptFile.get(); }
TFileU* Interpreter::topic() { return st().lesson.TopicFile.get(); }

// Drops the marker in front of a help line: "?Press Enter" becomes "Press Enter". An empty line is
// returned as it is, because substr(1) on an empty string throws.
static std::string tail(const std::string& line) { return line.empty() ? line : line.substr(1); }

// Moves a file's cursor on until its current line is `line` (or the file ends).
static void forwardTo(TFileU* file, std::string_view line) {
    while (file && !file->CursorEmpty() && file->CurrentLine() != line) file->NextLine();
}

ParagraphModel& Interpreter::model() { return st().lesson.paragraph; }
ItemList& Interpreter::ideas() { return model().ideas(); }
ItemList& Interpreter::sentences() { return model().sentences(); }
ItemList& Interpreter::paragraph() { return model().paragraph(); }

// A workspace showing `list`, which the lesson now has.
ListWorkspace* Interpreter::newWorkspace(QPointer<ListWorkspace>& ref, ItemList& list, const std::string& caption,
                                         const QColor& colour, const char* icon) {
    list.open();
    auto* w = new ListWorkspace(st(), list);
    // Set before the window is shown, so that code run by showing it already finds it in the
    // session.
    ref = w;
    w->setWindowTitle(toQt(caption));
    w->setWindowColour(colour);
    if (icon) w->setIconResource(icon);
    w->show();
    return w;
}

// Makes the pre box on the first call and returns the same one later, so PreStep can call it for
// one idea after another. The saved ideas are therefore filled in once, when the box is made.
ListWorkspace* Interpreter::ensurePreBox() {
    auto& s = st();
    if (windows().PreBox) return windows().PreBox;
    ListWorkspace* pre =
        newWorkspace(windows().PreBox, ideas(), s.lesson.PreBoxTitle, QColor(128, 255, 255), nullptr);
    pre->PlaceFullWidth();
    // The new list has just opened over the input box; the front and the keyboard go back to where
    // the student types.
    if (InstructionBox* input = windows().InputBox) {
        bringBoxToFront(input);
        focusInputBox(windows(), input);
    }
    processPendingEvents();
    // Handling the pending events may have closed the box, so it is looked up again here and in
    // the return.
    if (windows().PreBox) replayPreBoxItems(st(), ideas());
    return windows().PreBox;
}

// Leaves both files where the steps after the loop go on: the topic file at BodyEnd, the script on
// the line after "//goto loop". Passing that line is what ends the loop, since GotoLoopStep would
// jump back. When the script ran out first, there is no line to pass.
void Interpreter::endWritingLoop() {
    // Nothing waits on the pre box's Pick any more (a replay leaves it shown).
    if (ListWorkspace* pre = windows().PreBox) pre->setButtonVisible(ListWorkspace::Pick, false);
    forwardTo(topic(), BodyEnd);
    forwardTo(script(), "//goto loop");
    if (script() && !script()->CursorEmpty()) script()->NextLine();
}

// The directions of "//pick": "%s" is the topic sentence, "%%" a percent
// sign; a line with any other specifier is shown as it stands.
static std::string formatPickDirections(const std::string& line, const std::string& topicSentence) {
    // With the topic sentence "Dogs help." the line "Start with %s (100%%)" becomes "Start with
    // Dogs help. (100%)". In "%s is 5% done" the second percent sign is followed by a blank, so
    // the whole line comes back unchanged, its "%s" included.
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == 's') out += topicSentence;
        else if (i + 1 < line.size() && line[i + 1] == '%') out += '%';
        else return line;
        ++i;
    }
    return out;
}


std::string pickDirections(const std::string& line, const std::string& topicSentence) {
    return formatPickDirections(line, topicSentence);
}

StepEnd Interpreter::PreBoxTitleStep() {
    // Only stored here: ensurePreBox reads the title when it makes the box, so this step has to
    // run before the "//pre" step.
    st().lesson.PreBoxTitle = script()->CurrentLine();
    script()->NextLine();
    return StepEnd::Next;
}

// Works in two parts that share the counter j: first one idea for each prompt in the topic file,
// then free entry until the student presses Done. With a PreCount of 5 and three prompts, j is 3
// when free entry starts, so Done is disabled and comes on after two more answers.
StepEnd Interpreter::PreStep(const std::string& directive) {
    auto& s = st();
    s.lesson.PreCount = preCountOrThrow(directive);
    int j = 0;
    hideBar();
    for (;;) {
        // The topic file holds pairs of a prompt and its help line; an empty line in place of a
        // prompt ends them.
        const std::string line = topic()->NextLine();
        if (line.empty()) break;
        showInstruction(line);
        s.lesson.StepHelp = tail(topic()->NextLine());
        createInputBox(3);
        // Comes after the input box, so that ensurePreBox has a box to give the focus back to.
        ensurePreBox();
        if (waitForOk(windows().InputBox) == StepEnd::Stop) return StepEnd::Stop;
        // A replay skips this: ensurePreBox has already put the saved ideas into the list, and
        // adding here would double them.
        if (!s.lesson.Replaying && windows().InputBox && windows().PreBox)
            ideas().append(inputText(windows().InputBox));
        closeInputBox(st());
        ++j;
    }
    // Free entry: as many more ideas as the student likes, Done once there
    // are enough.
    const std::string directions = script()->CurrentLine();
    script()->NextLine();
    showInstruction(directions);
    readHelpLine();
    InstructionBox* input = createInputBox(3);
    input->DoneB->show();
    ensurePreBox()->PlaceFullWidth();
    if (j < s.lesson.PreCount) input->DoneB->setEnabled(false);
    else if (s.lesson.Replaying) input->DoneB->hide();
    do {
        // Fetched anew on each turn, because the box may have gone while the events or the last
        // wait ran.
        input = windows().InputBox;
        if (!input) return terminating() ? StepEnd::Stop : missing("//pre", "its input box was closed");
        setInputText(input, "");
        bringBoxToFront(input);
        focusInputBox(windows(), input);
        // waitForBox takes a hidden OK for an answer already given. Without showing it again, the
        // wait for the next idea would return at once.
        input->PressB->show();
        processPendingEvents();
        const Answer answer = waitForAnswer(input);
        if (answer == Answer::Terminating) return StepEnd::Stop;
        if (!windows().InputBox || !windows().PreBox)
            return terminating() ? StepEnd::Stop : missing("//pre", "its lists were closed");
        const std::string text = inputText(input);
        if (!text.empty() && !s.lesson.Replaying) ideas().append(text);
        ++j;
        // Equality is enough, as j goes up by one each turn. When the prompts alone reached the
        // count, Done was not disabled in the first place.
        if (j == s.lesson.PreCount) {
            input->DoneB->setEnabled(true);
            if (s.lesson.Replaying) input->DoneB->hide();
        }
        // The student ends the list with Done; a replay ends it once the
        // required ideas are counted (the hold file holds the rest).
        if (answer == Answer::Done || (s.lesson.Replaying && j >= s.lesson.PreCount)) break;
    } while (true);
    restoreBar();
    closeInputBox(st());
    closeHelpBox(windows());
    return StepEnd::Next;
}

// The topic sentence and the conclusion are asked the same way: the
// directions and their help, then a three-line input box waited on.
void Interpreter::offerSentenceBox() {
    progressCheckpoint();
    hideBar();
    showInstruction(script()->CurrentLine());
    script()->NextLine();
    processPendingEvents();
    readHelpLine();
    createInputBox(3);
}

// WriteConclusionStep calls the two halves itself, because it has to move the lists between
// opening the box and waiting.
StepEnd Interpreter::askForSentence() {
    offerSentenceBox();
    return waitForOk(windows().InputBox);
}

void Interpreter::keepListsBelowInputBox() {
    for (ListWorkspace* w :
         {windows().PreBox.data(), windows().WritingNotepad.data(), windows().ParagraphNotepad.data()}) {
        // A list that is not in view covers nothing and keeps its place.
        if (!w || w->isMinimized() || w->isHidden()) continue;
        QRect g = w->geometry();
        const int top = boxesBottom(windows());
        if (g.top() >= top) continue;
        // setTop leaves the bottom edge where it is, so the list gets shorter. A list from 200 to
        // 400 under boxes ending at 300 then runs from 300 to 400. With boxes ending at 450 the
        // top stops at 400, which keeps the rectangle from turning inside out.
        g.setTop(std::min(top, g.bottom()));
        w->setGeometry(g);
    }
}

StepEnd Interpreter::WriteTopicStep() {
    auto& s = st();
    if (askForSentence() == StepEnd::Stop) return StepEnd::Stop;
    if (!s.lesson.Replaying && windows().InputBox) {
        s.lesson.TopicSentence = inputText(windows().InputBox);
        // At place 0 the topic sentence shifts the ideas to places 1 and up, and SelectWriteStep
        // counts on that when it looks up the directions for a picked idea. The list is not open
        // when no pre box was made.
        if (ideas().isOpen()) ideas().insert(0, s.lesson.TopicSentence, 1);
    }
    restoreBar();
    closeInputBox(st());
    // Made ahead of its first use, since SelectWriteStep cannot run without it, and kept minimised
    // at the back until PickStep restores it.
    if (!windows().WritingNotepad) {
        ListWorkspace* w =
            newWorkspace(windows().WritingNotepad, sentences(), "Writing Notepad", QColor(224, 224, 224), "WRITE");
        w->setGeometry(0, 339, 259, 164);
        w->minimise();
        w->sendToBack();
        processPendingEvents();
        if (windows().WritingNotepad) replayListItems(st(), sentences());
    }
    return StepEnd::Next;
}

StepEnd Interpreter::PickInstStep() {
    auto& s = st();
    // Kept rather than shown: SelectWriteStep shows these directions again in each round of the
    // loop.
    s.lesson.PickDirections = script()->CurrentLine();
    script()->NextLine();
    s.lesson.PickHelp = tail(script()->CurrentLine());
    script()->NextLine();
    // The pre box is used below without a test of its own, so the directive table has to name it
    // among the needs of this step.
    if (enforceNeeds(Directive::PickInst, Enforced::AfterOperands) == StepEnd::Stop) return StepEnd::Stop;
    windows().PreBox->setListEnabled(true);
    windows().PreBox->setButtonBarVisible(true);
    windows().PreBox->setButtonVisible(ListWorkspace::Remove, false);
    return StepEnd::Next;
}

StepEnd Interpreter::LoopStep() {
    auto& s = st();
    // Moves the topic file to the line just before the first pair of directions and help, so that
    // after a restore one NextLine gives the first directions. The script position is the line
    // after the loop directive, where GotoLoopStep returns.
    topic()->NextLine();
    s.lesson.LoopScriptPos = script()->SaveCursor();
    s.lesson.LoopTopicPos = topic()->SaveCursor();
    return StepEnd::Next;
}

// One round of the writing loop: the student picks an idea, writes a sentence about it, and the
// idea is marked as picked. The loop is left through endWritingLoop; a plain return lets the
// script run on to "//goto loop" and so to the next round.
StepEnd Interpreter::SelectWriteStep() {
    auto& s = st();
    progressCheckpoint();
    hideBar();
    ListWorkspace* pre = windows().PreBox;
    bool offered = false;
    // With a PreCount of 5, the rounds that start with 0 to 4 sentences offer Pick alone; from 5
    // sentences on Done is offered too.
    if (sentences().count() < s.lesson.PreCount) {
        showInstruction(s.lesson.PickDirections);
    } else {
        offered = true;
        pre->setButtonVisible(ListWorkspace::Done, true);
        showInstruction(s.lesson.PickDirections + DoneHint);
    }
    s.lesson.StepHelp = s.lesson.PickHelp;
    pre->setHowText(PickHowText);
    pre->setButtonVisible(ListWorkspace::How, true);
    pre->setButtonVisible(ListWorkspace::Pick, true);
    pre->PlaceFullWidth();
    // Puts the highlight on the first idea not yet written about: marks of 1, 1, 0 select index 2.
    for (int i = 0; i < ideas().count(); ++i) {
        if (ideas().picked(i) != 1) {
            pre->setSelectedIndex(i);
            break;
        }
    }
    pre->bringToFront();
    pre->focusList();
    if (s.lesson.Replaying) {
        offered = true;
        pre->setButtonVisible(ListWorkspace::Done, false);
    } else if (offered) {
        pre->setDoneEnabled(true);
    }

    // `pre` is a plain pointer, and the window may be destroyed during the wait; the guard turns
    // null then and is tested before `pre` is used again.
    QPointer<ListWorkspace> guard(pre);
    const Answer answer = lessonScreens().waitForListAnswer(pre);
    if (answer == Answer::Terminating) return StepEnd::Stop;
    closeHelpBox(windows());
    if (!guard || !windows().WritingNotepad) return missing("//select write", "its lists were closed");
    pre->restoreHowText();
    // Done, or a replay, which has filled the lists already: the writing ends.
    if (answer != Answer::Pick) {
        endWritingLoop();
        return StepEnd::Next;
    }
    // Done must not end the loop while a sentence is being written; the next round enables it
    // again.
    if (offered) pre->setDoneEnabled(false);
    const int k = answer.index;
    processPendingEvents();
    if (k < 0 || !guard) {
        endWritingLoop();
        return StepEnd::Next;
    }

    if (script()->CurrentLine() == "//theme") {
        script()->NextLine();
        TFileU* t = topic();
        // An earlier round left the topic file at BodyEnd, so the search starts from the position
        // LoopStep saved. With the pairs D1 H1 D2 H2, k = 2 passes D1 and H1 and stops on D2.
        t->RestoreCursor(s.lesson.LoopTopicPos);
        // The directions of the idea at place k (the topic sentence is at 0);
        // one beyond the last pair uses the last pair.
        for (int i = 1; i <= k - 1; ++i) {
            if (t->NextLine() == BodyEnd) {
                t->PrevLine();
                break;
            }
            t->NextLine();
        }
        // With two pairs and k = 3, the loop has passed both and this step lands on BodyEnd; two
        // lines back is D2, the last directions. For k = 4 the loop itself met BodyEnd and stepped
        // back to H2, so the result is the same.
        if (t->NextLine() == BodyEnd) {
            t->PrevLine();
            t->PrevLine();
        }
        showInstruction(t->CurrentLine());
        s.lesson.StepHelp = tail(t->NextLine());
        t->PrevLine();
        forwardTo(t, BodyEnd);
    }

    InstructionBox* input = newBox(st(), BoxRole::Input);
    input->Panel3->show();
    // The picked idea stands in the input box, so the student can read it while writing about it.
    input->Label1->setText(toQt(ideas().text(k)));
    input->Label1->adjustSize();  // the label has no layout: without this it keeps its first, tiny width
    makeInputBox(input);
    setBoxLines(input, 3);
    if (waitForOk(input) == StepEnd::Stop) return StepEnd::Stop;
    if (!windows().InputBox || !guard || !windows().WritingNotepad)
        return missing("//select write", "its lists were closed");
    sentences().append(inputText(windows().InputBox));
    // Marked only after the sentence is in the list, so an idea whose wait was broken off still
    // counts as open.
    ideas().setPicked(k, 1);
    closeInputBox(st());
    restoreBar();

    // Adds one for each idea not marked 1, so marks of 1, 0, 0 leave 2. At zero there is nothing
    // left to pick and the loop ends whatever the sentence count.
    int remaining = 0;
    for (int i = 0; i < ideas().count(); ++i) remaining += ideas().picked(i) != 1;
    // Done stays offered once it was: the student may write on.
    if (remaining != 0 && (sentences().count() <= s.lesson.PreCount || offered)) return StepEnd::Next;
    endWritingLoop();
    return StepEnd::Next;
}

StepEnd Interpreter::GotoLoopStep() {
    auto& s = st();
    // Only the script goes back. The topic file is put back by SelectWriteStep, and only when it
    // needs directions for an idea.
    script()->RestoreCursor(s.lesson.LoopScriptPos);
    return StepEnd::Next;
}

// Has the student move sentences from the writing notepad to the paragraph notepad, which is made
// on the first call. This code moves no sentence itself: an answer only wakes the loop, which then
// reads the list counts again.
StepEnd Interpreter::PickStep(bool all) {
    auto& s = st();
    const char* step = all ? "//pick all" : "//pick";
    ListWorkspace* wn = windows().WritingNotepad;
    wn->setHowText(MovingHowText);
    wn->setButtonVisible(ListWorkspace::How, true);
    hideBar();
    if (!windows().ParagraphNotepad) {
        ListWorkspace* pn =
            newWorkspace(windows().ParagraphNotepad, paragraph(), "Paragraph Notepad", Qt::white, "Para");
        pn->PlaceHalfWidth(ListWorkspace::Side::Left);
        // Saved items, where the hold file has them, already hold the topic sentence.
        replayListItems(st(), paragraph());
        if (paragraph().count() == 0 && !s.lesson.Replaying) paragraph().append(s.lesson.TopicSentence);
        processPendingEvents();
    }
    QPointer<ListWorkspace> pn = windows().ParagraphNotepad;
    // From here on this guard stands for the plain pointer `wn`. It is tested after the waits and
    // event handling below, before either notepad is touched again.
    QPointer<ListWorkspace> wguard = wn;
    if (!pn || !wguard) return missing(step, "its lists were closed");
    pn->setDraggable(true);
    wn->setDraggable(true);
    // Place 0 of the paragraph holds the topic sentence, which is what "%s" in the directions
    // stands for.
    showInstruction(formatPickDirections(script()->CurrentLine(), paragraph().text(0)));
    script()->NextLine();
    processPendingEvents();
    readHelpLine();
    if (!pn || !wguard) return missing(step, "its lists were closed");
    wn->setListEnabled(true);
    wn->setButtonBarVisible(true);
    wn->setButtonVisible(ListWorkspace::Remove, false);
    wn->setButtonVisible(ListWorkspace::Undo, true);
    wn->restore();
    // Done is offered when the paragraph reaches four items and stays
    // until the student presses it (the step's end hides it again). A
    // paragraph that came back from saved work with more than four has it
    // from the start, so the sentences left in the writing notepad can
    // still be moved.
    bool doneOffered = false;
    for (;;) {
        // Taken before the wait, so Done counts only if the paragraph had four items when this
        // turn began. A new paragraph starts with the topic sentence, so three moves bring it to
        // four.
        const bool enough = paragraph().count() >= 4;
        if (paragraph().count() == 4 || (enough && !doneOffered)) {
            doneOffered = true;
            wn->setButtonVisible(ListWorkspace::Done, true);
            processPendingEvents();
            if (!pn || !wguard) return missing(step, "its lists were closed");
            wn->setHowText(MovingDoneHowText);
        }
        pn->PlaceHalfWidth(ListWorkspace::Side::Right);
        wn->PlaceHalfWidth(ListWorkspace::Side::Left);
        wn->bringToFront();
        wn->setButtonVisible(ListWorkspace::Pick, true);
        wn->focusList();
        const Answer answer = lessonScreens().waitForListAnswer(wn);
        if (answer == Answer::Terminating) return StepEnd::Stop;
        if (answer == Answer::Done) doneOffered = false;  // Done hides itself
        closeHelpBox(windows());
        if (!pn || !wguard) return missing(step, "its lists were closed");
        // Done counts once the paragraph has enough.
        if (sentences().count() == 0 || !all || s.lesson.Replaying || (enough && answer == Answer::Done)) break;
    }
    restoreBar();
    wn->setButtonVisible(ListWorkspace::Pick, false);  // a replay leaves it shown
    // The moving buttons are this step's alone: left live into the
    // conclusion, one Undo took a sentence back out of the paragraph.
    wn->setButtonVisible(ListWorkspace::Undo, false);
    wn->setButtonVisible(ListWorkspace::Done, false);
    pn->setDraggable(false);
    wn->setDraggable(false);
    if (all) {
        wn->restoreHowText();
        if (windows().PreBox) windows().PreBox->minimise();
    }
    return StepEnd::Next;
}

StepEnd Interpreter::ShowParagraphStep() {
    // The student answers this step in the instruction box itself, so its button bar is shown
    // here, and further down the box is brought in front of the draft with the focus on OK.
    InstructionBox* ib = windows().InstructionBox;
    if (QWidget* bar = buttonBar(ib)) bar->show();
    showInstruction(script()->CurrentLine());
    script()->NextLine();
    processPendingEvents();
    readHelpLine();
    if (windows().ParagraphNotepad) windows().ParagraphNotepad->PlaceFullWidth();
    if (!windows().DraftBox) newBox(st(), BoxRole::Draft);
    processPendingEvents();
    ShowParagraphDraft(windows().DraftBox);
    // Tested again because the events handled above may have closed the box.
    if (!windows().InstructionBox)
        return terminating() ? StepEnd::Stop : missing("//show paragraph", "its \"//sections\"");
    bringBoxToFront(windows().InstructionBox);
    if (QWidget* ok = okButton(windows().InstructionBox)) ok->setFocus();
    // The result is kept until the draft is closed, so the draft goes whether the student goes on
    // or the application terminates.
    const StepEnd end = waitForOk(windows().InstructionBox);
    closeBox(boxRef(windows(), BoxRole::Draft));
    return end;
}

StepEnd Interpreter::EditParagraphStep() {
    hideBar();
    showInstruction(script()->CurrentLine());
    script()->NextLine();
    processPendingEvents();
    readHelpLine();
    QPointer<ListWorkspace> pn = windows().ParagraphNotepad;
    // The paragraph notepad is made by PickStep, so a script that comes here without it is
    // stopped.
    if (!pn) return missing("//edit paragraph", "the paragraph is put together (\"//pick\")");
    pn->setButtonBarVisible(true);
    pn->ShowEditButtons();
    if (ListWorkspace* wn = windows().WritingNotepad) {
        wn->ShowEditButtons();
        wn->minimise();
    }
    pn->PlaceFullWidth();
    pn->bringToFront();
    pn->focusList();
    // Done, Review (which calls the wait off) or a replay: the step is over.
    if (lessonScreens().waitForListAnswer(pn) == Answer::Terminating) return StepEnd::Stop;
    closeHelpBox(windows());
    return StepEnd::Next;
}

StepEnd Interpreter::ClearParagraphStep() {
    // The paragraph itself is not touched: this only brings back the bar that EditParagraphStep
    // hid.
    restoreBar();
    return StepEnd::Next;
}

StepEnd Interpreter::WriteConclusionStep() {
    auto& s = st();
    offerSentenceBox();
    // Has to follow the opening of the input box, whose place decides how far down the lists must
    // start, and precede the wait, during which the student reads them.
    keepListsBelowInputBox();
    if (waitForOk(windows().InputBox) == StepEnd::Stop) return StepEnd::Stop;
    // Goes to the end of the list, so the conclusion closes the paragraph. A replay adds nothing,
    // as its input box was not filled in by the student.
    if (!s.lesson.Replaying && windows().InputBox && windows().ParagraphNotepad)
        paragraph().append(inputText(windows().InputBox));
    restoreBar();
    closeInputBox(st());
    return StepEnd::Next;
}

}  // namespace vx
