/*
 * Holds the one session, built on first use.
 */
#include "ui/app/session.h"

#include "core/app_state.h"

#include <memory>

namespace vx {

namespace {
std::unique_ptr<Session>& holder() {
    static std::unique_ptr<Session> s = std::make_unique<Session>();
    return s;
}
}  // namespace

Session& session() { return *holder(); }

void resetSession() {
    resetState();
    // The old session dies here; references taken from session() earlier must not be used.
    holder() = std::make_unique<Session>();
}

}  // namespace vx
