#pragma once
// The session the tests run the program's parts with: the windows and
// functions under test are handed this one, and a test that looks at the
// program's state looks here. resetSession() starts the next test from a
// fresh one.
#include "ui/session/session.h"

namespace vxtest {

vx::Session& session();
inline vx::Screens& screens() { return session().screens; }
// Replaces the session with a fresh one, in the same place.
void resetSession();

}  // namespace vxtest
