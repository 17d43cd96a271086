#pragma once
// How the lesson waits for the student. Each wait runs the one wait helper
// and returns the answer that ended it, taken from the signal of the screen
// the student used:
//
//   Done pressed in a list:  ListWorkspace::DoneBClick emits donePressed()
//     -> waitForListAnswer ends its loop and returns Answer::Done
//     -> the step (select write, pick, edit paragraph) acts on Done.
//
// Nothing here looks at which buttons are shown to find out what happened.
#include <QPointer>
#include <functional>

#include "ui/screens/screen_answer.h"

class ListWorkspace;
class InstructionBox;

namespace vx {

struct Session;

// The lesson's screens, for the interpreter and its steps: the waits of the
// lesson that runs with `session`.
class LessonScreens {
public:
    explicit LessonScreens(Session& session) : session_(session) {}

    // Waits on an instruction or input box: Ok once the student answers it
    // with OK or by closing it, Done or Cancel from the box's own Done or
    // Cancel button; Cancel when the wait is withdrawn (Review, New Topic, the
    // topic picker closing) or the box goes. An OK already hidden is an
    // answer already given: Ok at once. A replay answers Ok at once unless
    // `duringReplay` keeps the wait (the publishing phase, where the student
    // goes on).
    Answer waitForBox(InstructionBox* box, bool duringReplay = false);
    // Waits on a question the student answers with OK or Cancel (the resume
    // question): Ok from OK or closing the box, Cancel from its Cancel or
    // when the box goes. Ok as well as soon as `answersItself` holds (at
    // once when it holds already): the question is then not the student's.
    Answer waitForQuestion(InstructionBox* box, const std::function<bool()>& answersItself);
    // Waits on a list workspace offering Pick and/or Done: Pick(index) from
    // Pick, Enter, a double click or a drag out of the list; Done; Cancel
    // when Done is withdrawn (Review) or the workspace closes. A replay
    // answers Done at once: the replay has rebuilt the lists already.
    Answer waitForListAnswer(ListWorkspace* workspace);
    // Waits while the topic picker is open: Ok once it closed (the topic it
    // opened is the lesson's), Ok at once during a replay.
    Answer waitForTopicChoice();

    // Review and New Topic call off the waits on these screens (Cancel).
    void withdrawOk(InstructionBox* box);
    void withdrawDone(ListWorkspace* workspace);

private:
    Session& session_;
};

}  // namespace vx
