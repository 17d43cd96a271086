#pragma once
// What one run of the program works with, from the start to the end of the
// event loop: the windows of the session (and, beside it for now, the
// program-wide state of core/app_state.h). The start creates it afresh;
// tests start from a fresh one with resetSession().
#include "ui/app/screens.h"

namespace vx {

struct Session {
    Screens screens;
};

Session& session();
inline Screens& screens() { return session().screens; }
// Replaces the session, and the program-wide state with it, with fresh ones.
void resetSession();

}  // namespace vx
