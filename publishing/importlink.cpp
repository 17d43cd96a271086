#include "publishing/importlink.h"

namespace vx::importlink {

void showTitleScreen() {
    // TODO(publishing): the title screen once it exists.
}

void queueTitleStart() {
    // TODO(publishing): the title screen's Start once it exists.
}

}  // namespace vx::importlink
