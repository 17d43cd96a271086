#include "ui/session/session.h"

#include <new>

namespace vx {

Session::Session() = default;
Session::~Session() = default;

Session& session() {
    static Session s;
    return s;
}

void resetSession() {
    // In place: the windows and functions that were handed the session go
    // on reaching the fresh one.
    Session& s = session();
    s.~Session();
    new (&s) Session();
}

}  // namespace vx
