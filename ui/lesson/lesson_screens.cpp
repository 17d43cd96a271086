#include "ui/lesson/lesson_screens.h"

#include <vector>

#include "core/app_state.h"
#include "platform/wait.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace vx {

namespace {

// One wait for one answer. The first answer is the student's; what follows
// from it (the box closing, the workspace going) answers nothing more. The
// connections go with the wait, so a later click answers nothing.
class AnswerWait {
public:
    ~AnswerWait() {
        for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    }
    // `signal` of `sender` gives the answer `make` builds from its arguments.
    template <typename Sender, typename Signal, typename Make>
    void on(Sender* sender, Signal signal, Make make) {
        connections_.push_back(QObject::connect(sender, signal, [this, make](auto... args) { give(make(args...)); }));
    }
    Answer run() {
        if (wait_.run() == WaitEnd::Terminating) return Answer::of(Answer::Terminating);
        return answer_;
    }

private:
    void give(const Answer& a) {
        if (given_) return;
        given_ = true;
        answer_ = a;
        wait_.end();
    }
    Wait wait_;
    Answer answer_;
    bool given_ = false;
    std::vector<QMetaObject::Connection> connections_;
};

Answer boxReply(InstructionBox::Reply reply) {
    switch (reply) {
    case InstructionBox::Reply::Done: return Answer::of(Answer::Done);
    case InstructionBox::Reply::Cancel: return Answer::of(Answer::Cancel);
    case InstructionBox::Reply::Ok:
    case InstructionBox::Reply::Closed: break;
    }
    return Answer::of(Answer::Ok);
}

Answer cancel() { return Answer::of(Answer::Cancel); }

}  // namespace

Answer LessonScreens::waitForBox(InstructionBox* box, bool duringReplay) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!box) return cancel();
    if (state().lesson.Replaying && !duringReplay) return Answer::of(Answer::Ok);
    if (box->answered()) return Answer::of(Answer::Ok);
    AnswerWait wait;
    wait.on(box, &InstructionBox::boxAnswered, boxReply);
    wait.on(box, &InstructionBox::okWithdrawn, cancel);
    wait.on(box, &QObject::destroyed, [](QObject*) { return cancel(); });
    return wait.run();
}

Answer LessonScreens::waitForListAnswer(ListWorkspace* workspace) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!workspace) return cancel();
    if (state().lesson.Replaying) return Answer::of(Answer::Done);
    AnswerWait wait;
    wait.on(workspace, &ListWorkspace::pickPressed, Answer::pick);
    wait.on(workspace, &ListWorkspace::donePressed, [] { return Answer::of(Answer::Done); });
    wait.on(workspace, &ListWorkspace::doneWithdrawn, cancel);
    wait.on(workspace, &ListWorkspace::workspaceClosed, cancel);
    wait.on(workspace, &QObject::destroyed, [](QObject*) { return cancel(); });
    return wait.run();
}

Answer LessonScreens::waitForTopicChoice() {
    auto& s = state();
    // The picker clears its reference as it closes; that, not a button, is
    // the end of this wait.
    if (waitWhile([&] { return !s.TopicPicker.isNull() && !s.lesson.Replaying; }) == WaitEnd::Terminating)
        return Answer::of(Answer::Terminating);
    return Answer::of(Answer::Ok);
}

void LessonScreens::withdrawOk(InstructionBox* box) {
    if (box) box->withdrawOk();
}

void LessonScreens::withdrawDone(ListWorkspace* workspace) {
    if (workspace) workspace->withdrawDone();
}

LessonScreens& lessonScreens() {
    static LessonScreens screens;
    return screens;
}

}  // namespace vx
