#pragma once
// The one way the program waits for the student: a local event loop that
// re-tests its condition each time the event dispatcher is about to sleep.
// Nothing spins, and deferred deletions posted while waiting are carried out.
#include <functional>

namespace vx {

enum class WaitEnd {
    ConditionFailed,  // the condition no longer holds
    Terminating,      // the application has been told to terminate
    Ended,            // a handler ended the wait (Wait::end)
};

// A wait that the student's action ends: a handler connected to a widget's
// signal calls end(), and the local event loop quits as soon as the events
// already pending are handled (deferred deletions included). run() may be
// given a condition as well; the wait then also ends when it no longer holds.
class Wait {
public:
    Wait() = default;
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    // Safe before run() (run then returns Ended without processing events)
    // and from a handler of a nested wait (this one returns once that ends).
    void end();
    WaitEnd run(const std::function<bool()>& condition = {});

private:
    bool ended_ = false;
};

// Processes events for as long as `condition` holds and the application is not
// terminating. Returns at once, without processing events, when either is
// already the case.
WaitEnd waitWhile(const std::function<bool()>& condition);

// "Wait `ms` milliseconds and process events": a timed pass of the event loop,
// not a sleep of the thread. Returns early when the application terminates.
WaitEnd pauseEvents(int ms);

// One pass over the pending events, without waiting for new ones.
void processPendingEvents();

// Terminating the application sets this flag and quits the main loop; every
// wait returns as soon as it sees it.
bool terminating();
void terminateApplication();
// For tests that run several lessons in one process.
void resetTerminating();

}  // namespace vx
