#include "script/lessonscreens.h"

#include <vector>

#include "app/state.h"
#include "platform/wait.h"
#include "screens/scroll.h"
#include "screens/sections.h"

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

Answer boxReply(TSectionsF1::Reply reply) {
    switch (reply) {
    case TSectionsF1::Reply::Done: return Answer::of(Answer::Done);
    case TSectionsF1::Reply::Cancel: return Answer::of(Answer::Cancel);
    case TSectionsF1::Reply::Ok:
    case TSectionsF1::Reply::Closed: break;
    }
    return Answer::of(Answer::Ok);
}

Answer cancel() { return Answer::of(Answer::Cancel); }

}  // namespace

Answer LessonScreens::waitForBox(TSectionsF1* box, bool duringReplay) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!box) return cancel();
    if (state().Replaying && !duringReplay) return Answer::of(Answer::Ok);
    if (box->answered()) return Answer::of(Answer::Ok);
    AnswerWait wait;
    wait.on(box, &TSectionsF1::boxAnswered, boxReply);
    wait.on(box, &TSectionsF1::okWithdrawn, cancel);
    wait.on(box, &QObject::destroyed, [](QObject*) { return cancel(); });
    return wait.run();
}

Answer LessonScreens::waitForListAnswer(TScrollF* workspace) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!workspace) return cancel();
    if (state().Replaying) return Answer::of(Answer::Done);
    AnswerWait wait;
    wait.on(workspace, &TScrollF::pickPressed, Answer::pick);
    wait.on(workspace, &TScrollF::donePressed, [] { return Answer::of(Answer::Done); });
    wait.on(workspace, &TScrollF::doneWithdrawn, cancel);
    wait.on(workspace, &TScrollF::workspaceClosed, cancel);
    wait.on(workspace, &QObject::destroyed, [](QObject*) { return cancel(); });
    return wait.run();
}

Answer LessonScreens::waitForTopicChoice() {
    auto& s = state();
    // The picker clears its reference as it closes; that, not a button, is
    // the end of this wait.
    if (waitWhile([&] { return !s.TopicPicker.isNull() && !s.Replaying; }) == WaitEnd::Terminating)
        return Answer::of(Answer::Terminating);
    return Answer::of(Answer::Ok);
}

void LessonScreens::withdrawOk(TSectionsF1* box) {
    if (box) box->withdrawOk();
}

void LessonScreens::withdrawDone(TScrollF* workspace) {
    if (workspace) workspace->withdrawDone();
}

LessonScreens& lessonScreens() {
    static LessonScreens screens;
    return screens;
}

}  // namespace vx
