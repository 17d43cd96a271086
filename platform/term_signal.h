#pragma once
// A request to end the program from outside (the system shutting down, a
// logout, a teacher's remote close: SIGTERM, SIGHUP or SIGINT) is handled as
// if the student had pressed Exit, so the record and the unfinished work
// are saved rather than lost.
#include <functional>

namespace vx {

// Installs the handlers once; `onRequest` runs in the event loop (any
// running loop, nested waits included), never inside the signal handler.
void handleTerminationRequests(std::function<void()> onRequest);

}  // namespace vx
