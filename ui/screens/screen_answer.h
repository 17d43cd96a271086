#pragma once
// What ended a wait on a screen, taken from the signal of the screen the
// student used: the lesson's waits (ui/lesson/lesson_screens.h) and the
// item input box of Add and Edit both answer this way. Nothing here looks at
// which buttons are shown to find out what happened.
#include <QObject>
#include <functional>
#include <vector>

#include "platform/wait.h"

namespace vx {

struct Answer {
    enum Kind { Ok, Done, Pick, Cancel, Terminating };
    Kind kind = Cancel;
    int index = -1;  // Pick: the place of the picked item, from 0

    static Answer of(Kind kind) { return Answer{kind, -1}; }
    static Answer pick(int index) { return Answer{Pick, index}; }
    bool operator==(Kind k) const { return kind == k; }
    bool operator!=(Kind k) const { return kind != k; }
};

// One wait for one answer. The first answer is the student's; what follows
// from it (the box closing, the workspace going) answers nothing more. The
// connections go with the wait, so a later click answers nothing.
class AnswerWait {
public:
    AnswerWait() = default;
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;
    ~AnswerWait() {
        for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    }
    // `signal` of `sender` gives the answer `make` builds from its arguments.
    template <typename Sender, typename Signal, typename Make>
    void on(Sender* sender, Signal signal, Make make) {
        connections_.push_back(QObject::connect(sender, signal, [this, make](auto... args) { give(make(args...)); }));
    }
    // Runs until an answer comes. With `keepWaiting`, the wait also ends as
    // soon as that no longer holds (at once when it does not hold now), and
    // the answer is then `otherwise`.
    Answer run(const std::function<bool()>& keepWaiting = {}, Answer otherwise = Answer::of(Answer::Ok)) {
        const WaitEnd end = wait_.run(keepWaiting);
        if (end == WaitEnd::Terminating) return Answer::of(Answer::Terminating);
        if (end == WaitEnd::ConditionFailed) return otherwise;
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

}  // namespace vx
