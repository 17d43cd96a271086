#include "support/session.h"

namespace vxtest {

// The parts of the program that still find the session by themselves must
// see the same one as the parts a test hands it to.
vx::Session& session() { return vx::session(); }

void resetSession() { vx::resetSession(); }

}  // namespace vxtest
