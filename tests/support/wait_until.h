#pragma once
// The tests' one way of waiting for something the event loop brings about: a
// window that closes, a timer that fires, a file a child process writes. The
// event loop runs between tests of the condition (deferred deletions
// included), so the wait ends as soon as the condition holds; the limit is
// generous so that a loaded machine does not fail a test that would pass.
#include <functional>

namespace vxtest {

constexpr int WaitLimitMs = 10000;

// Runs the event loop until `condition` holds; false when it still does not
// after `limitMs`. Unlike the program's own waits it goes on processing events
// once the application has been told to terminate.
bool waitUntil(const std::function<bool()>& condition, int limitMs = WaitLimitMs);

}  // namespace vxtest
