/*
 * Keeps one process-wide AppState in a function-local static built on first use; replacing it
 * invalidates references that state() returned earlier.
 */
#include "core/app_state.h"

#include "core/course_file.h"

namespace vx {

AppState::AppState() = default;
AppState::~AppState() = default;

namespace {
std::unique_ptr<AppState>& holder() {
    static std::unique_ptr<AppState> s = std::make_unique<AppState>();
    return s;
}
}  // namespace

AppState& state() { return *holder(); }

void resetState() { holder() = std::make_unique<AppState>(); }

}  // namespace vx
