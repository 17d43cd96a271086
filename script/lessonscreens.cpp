#include "script/lessonscreens.h"

#include "app/state.h"
#include "platform/wait.h"
#include "screens/scroll.h"
#include "screens/sections.h"

namespace vx {

namespace {

// Runs `wait` with `answer` set by the connected handlers; the connections
// go with the wait, so a later click answers nothing.
Answer runWait(Wait& wait, const Answer& answer, const std::vector<QMetaObject::Connection>& connections) {
    const WaitEnd end = wait.run();
    for (const QMetaObject::Connection& c : connections) QObject::disconnect(c);
    if (end == WaitEnd::Terminating) return Answer::of(Answer::Terminating);
    return answer;
}

Answer boxReply(TSectionsF1::Reply reply) {
    switch (reply) {
    case TSectionsF1::Reply::Done: return Answer::of(Answer::Done);
    case TSectionsF1::Reply::Cancel: return Answer::of(Answer::Cancel);
    case TSectionsF1::Reply::Ok:
    case TSectionsF1::Reply::Closed: break;
    }
    return Answer::of(Answer::Ok);
}

}  // namespace

Answer LessonScreens::waitForBox(TSectionsF1* box, bool duringReplay) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!box) return Answer::of(Answer::Cancel);
    if (state().Replaying && !duringReplay) return Answer::of(Answer::Ok);
    if (box->answered()) return Answer::of(Answer::Ok);
    Wait wait;
    Answer answer;
    bool given = false;
    // The first answer is the student's; what follows from it (the box
    // closing, the workspace going) answers nothing more.
    auto give = [&](Answer a) {
        if (given) return;
        given = true;
        answer = a;
        wait.end();
    };
    return runWait(wait, answer,
                   {QObject::connect(box, &TSectionsF1::boxAnswered, [&](TSectionsF1::Reply r) { give(boxReply(r)); }),
                    QObject::connect(box, &TSectionsF1::okWithdrawn, [&] { give(Answer::of(Answer::Cancel)); }),
                    QObject::connect(box, &QObject::destroyed, [&] { give(Answer::of(Answer::Cancel)); })});
}

Answer LessonScreens::waitForListAnswer(TScrollF* workspace) {
    if (terminating()) return Answer::of(Answer::Terminating);
    if (!workspace) return Answer::of(Answer::Cancel);
    if (state().Replaying) return Answer::of(Answer::Done);
    Wait wait;
    Answer answer;
    bool given = false;
    // The first answer is the student's; what follows from it (the box
    // closing, the workspace going) answers nothing more.
    auto give = [&](Answer a) {
        if (given) return;
        given = true;
        answer = a;
        wait.end();
    };
    return runWait(wait, answer,
                   {QObject::connect(workspace, &TScrollF::pickPressed, [&](int i) { give(Answer::pick(i)); }),
                    QObject::connect(workspace, &TScrollF::donePressed, [&] { give(Answer::of(Answer::Done)); }),
                    QObject::connect(workspace, &TScrollF::doneWithdrawn, [&] { give(Answer::of(Answer::Cancel)); }),
                    QObject::connect(workspace, &TScrollF::workspaceClosed, [&] { give(Answer::of(Answer::Cancel)); }),
                    QObject::connect(workspace, &QObject::destroyed, [&] { give(Answer::of(Answer::Cancel)); })});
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
