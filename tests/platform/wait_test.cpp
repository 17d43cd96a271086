/*
 * Exercises the event-loop waits: a wait runs handlers until its condition fails, end() is called
 * or the application is terminating. Timers play the part of the user, changing state from inside
 * the wait. Terminating is a state shared by all waits, so tests that set it reset it before they
 * finish.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "platform/wait.h"

namespace {

TEST(Wait, EndsWhenAHandlerChangesTheCondition) {
    bool visible = true;
    QTimer::singleShot(20, [&] { visible = false; });
    EXPECT_EQ(vx::waitWhile([&] { return visible; }), vx::WaitEnd::ConditionFailed);
    EXPECT_FALSE(visible);
}

TEST(Wait, ReturnsAtOnceWhenTerminating) {
    vx::resetTerminating();
    bool visible = true;
    QTimer::singleShot(20, [] { vx::terminateApplication(); });
    EXPECT_EQ(vx::waitWhile([&] { return visible; }), vx::WaitEnd::Terminating);
    // A later wait does not process events at all.
    EXPECT_EQ(vx::waitWhile([&] { return visible; }), vx::WaitEnd::Terminating);
    EXPECT_EQ(vx::pauseEvents(1000), vx::WaitEnd::Terminating);
    // Without this, waits in later tests would return Terminating at once.
    vx::resetTerminating();
}

TEST(Wait, DeferredDeletionsHappenWhileWaiting) {
    auto* obj = new QObject;
    QPointer<QObject> ref(obj);
    QTimer::singleShot(0, [obj] { obj->deleteLater(); });
    // The wait depends on the deletion itself: if deferred deletions were not carried out inside
    // it, ref would never become null.
    vx::waitWhile([&] { return !ref.isNull(); });
    EXPECT_TRUE(ref.isNull());
}

TEST(Wait, PauseProcessesEvents) {
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    vx::pauseEvents(50);
    EXPECT_TRUE(fired);
}

}  // namespace

namespace {

TEST(Wait, AHandlerEndsTheWaitOnceWhatItSetGoingIsDone) {
    vx::Wait wait;
    auto* obj = new QObject;
    QPointer<QObject> ref(obj);
    QTimer::singleShot(10, [&] {
        obj->deleteLater();
        wait.end();
    });
    EXPECT_EQ(wait.run(), vx::WaitEnd::Ended);
    EXPECT_TRUE(ref.isNull());
    // Ended before it runs (an answer given before the step waits): no events.
    vx::Wait early;
    early.end();
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_EQ(early.run(), vx::WaitEnd::Ended);
    EXPECT_FALSE(fired);
    // Runs the zero timer now, while the local variable it writes to by reference still exists.
    vx::processPendingEvents();
}

TEST(Wait, EndedWhileANestedWaitRunsReturnsOnceThatOneEnds) {
    vx::Wait outer;
    bool innerDone = false;
    QTimer::singleShot(0, [&] {
        bool open = true;
        // The end arrives at 10 ms, but the inner wait holds the stack until 40 ms, so innerDone
        // is set before outer.run() can return.
        QTimer::singleShot(10, [&] { outer.end(); });
        QTimer::singleShot(40, [&] { open = false; });
        vx::waitWhile([&] { return open; });
        innerDone = true;
    });
    EXPECT_EQ(outer.run(), vx::WaitEnd::Ended);
    EXPECT_TRUE(innerDone);
}

TEST(Wait, TerminatingWinsOverAnEnd) {
    vx::resetTerminating();
    vx::Wait wait;
    QTimer::singleShot(10, [&] {
        wait.end();
        vx::terminateApplication();
    });
    EXPECT_EQ(wait.run(), vx::WaitEnd::Terminating);
    vx::resetTerminating();
}

}  // namespace
