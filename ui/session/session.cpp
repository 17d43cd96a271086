#include "ui/session/session.h"

namespace vx {

Session::Session() = default;
Session::~Session() = default;

namespace {
std::unique_ptr<Session>& holder() {
    static std::unique_ptr<Session> s = std::make_unique<Session>();
    return s;
}
}  // namespace

Session& session() { return *holder(); }

void resetSession() { holder() = std::make_unique<Session>(); }

}  // namespace vx
