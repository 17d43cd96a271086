/*
 * Defines Session's defaulted constructor and destructor outside the header.
 */
#include "ui/session/session.h"

namespace vx {

Session::Session() = default;
Session::~Session() = default;

}  // namespace vx
