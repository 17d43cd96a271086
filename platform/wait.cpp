#include "platform/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace vx {
namespace {
bool terminatingFlag = false;
}

bool terminating() { return terminatingFlag; }

void terminateApplication() {
    terminatingFlag = true;
    QCoreApplication::exit(0);
}

void resetTerminating() {
    terminatingFlag = false;
    // QCoreApplication::exit makes every later local event loop return at once
    // until the main loop has run; one empty run of it clears that.
    if (QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

void Wait::end() {
    // The loop quits when the dispatcher is next about to sleep, not here:
    // what the handler set going (a window closed with deleteLater, the game
    // window's end) is carried out before the step reads the state.
    ended_ = true;
}

WaitEnd Wait::run(const std::function<bool()>& condition) {
    if (terminatingFlag) return WaitEnd::Terminating;
    if (ended_) return WaitEnd::Ended;
    if (condition && !condition()) return WaitEnd::ConditionFailed;
    QEventLoop loop;
    WaitEnd end = WaitEnd::ConditionFailed;
    auto check = [&] {
        if (terminatingFlag) {
            end = WaitEnd::Terminating;
            loop.quit();
        } else if (ended_) {
            loop.quit();
        } else if (condition && !condition()) {
            end = WaitEnd::ConditionFailed;
            loop.quit();
        }
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, check);
    // The condition may already have changed inside a handler that ran before
    // the loop started; test once as soon as the loop runs.
    QTimer::singleShot(0, &loop, check);
    loop.exec();
    if (terminatingFlag) return WaitEnd::Terminating;
    if (ended_) return WaitEnd::Ended;
    return end;
}

WaitEnd waitWhile(const std::function<bool()>& condition) { return Wait().run(condition); }

WaitEnd pauseEvents(int ms) {
    if (terminatingFlag) return WaitEnd::Terminating;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, [&] {
                         if (terminatingFlag) loop.quit();
                     });
    loop.exec();
    return terminatingFlag ? WaitEnd::Terminating : WaitEnd::ConditionFailed;
}

void processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace vx
