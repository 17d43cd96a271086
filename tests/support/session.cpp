#include "support/session.h"

#include <new>

namespace vxtest {

vx::Session& session() {
    static vx::Session s;
    return s;
}

void resetSession() {
    // In place: the windows and functions that were handed the session go
    // on reaching the fresh one.
    vx::Session& s = session();
    s.~Session();
    new (&s) vx::Session();
}

}  // namespace vxtest
