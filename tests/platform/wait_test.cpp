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
    vx::resetTerminating();
}

TEST(Wait, DeferredDeletionsHappenWhileWaiting) {
    auto* obj = new QObject;
    QPointer<QObject> ref(obj);
    QTimer::singleShot(0, [obj] { obj->deleteLater(); });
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
