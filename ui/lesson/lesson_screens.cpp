#include "ui/lesson/lesson_screens.h"

#include "platform/wait.h"
#include "ui/session/session.h"
#include "ui/lesson/resume.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace vx {

namespace {

Answer cancel() { return Answer::of(Answer::Cancel); }

}  // namespace

Answer LessonScreens::waitForBox(InstructionBox* box, bool duringReplay) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!box) return cancel();
    if (session_.lesson.Replaying && !duringReplay) return Answer::of(Answer::Ok);
    if (box->answered()) return Answer::of(Answer::Ok);
    // A wait that holds during a replay is one the student answers (the
    // publishing phase on the way to where the work was left): the screens
    // the replay keeps off screen show while it lasts.
    const bool held = session_.lesson.Replaying;
    if (held) showReplayScreens(session_);
    AnswerWait wait;
    wait.on(box, &InstructionBox::boxAnswered, answerOf);
    wait.on(box, &InstructionBox::okWithdrawn, cancel);
    wait.on(box, &QObject::destroyed, [](QObject*) { return cancel(); });
    const Answer answer = wait.run();
    if (held && session_.lesson.Replaying && !terminating()) holdScreens(session_, true);
    return answer;
}

Answer LessonScreens::waitForQuestion(InstructionBox* box, const std::function<bool()>& answersItself) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!box) return cancel();
    AnswerWait wait;
    wait.on(box, &InstructionBox::boxAnswered, answerOf);
    wait.on(box, &QObject::destroyed, [](QObject*) { return cancel(); });
    return wait.run([&] { return !answersItself(); });
}

Answer LessonScreens::waitForListAnswer(ListWorkspace* workspace) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!workspace) return cancel();
    if (session_.lesson.Replaying) return Answer::of(Answer::Done);
    AnswerWait wait;
    wait.on(workspace, &ListWorkspace::pickPressed, Answer::pick);
    wait.on(workspace, &ListWorkspace::donePressed, [] { return Answer::of(Answer::Done); });
    wait.on(workspace, &ListWorkspace::doneWithdrawn, cancel);
    wait.on(workspace, &ListWorkspace::workspaceClosed, cancel);
    wait.on(workspace, &QObject::destroyed, [](QObject*) { return cancel(); });
    return wait.run();
}

Answer LessonScreens::waitForTopicChoice() {
    // The picker clears its reference as it closes; that, not a button, is
    // the end of this wait.
    if (waitWhile([&] { return !session_.screens.TopicPicker.isNull() && !session_.lesson.Replaying; }) ==
        WaitEnd::Terminating)
        return Answer::of(Answer::Terminating);
    return Answer::of(Answer::Ok);
}

void LessonScreens::withdrawOk(InstructionBox* box) {
    if (box) box->withdrawOk();
}

void LessonScreens::withdrawDone(ListWorkspace* workspace) {
    if (workspace) workspace->withdrawDone();
}

}  // namespace vx
