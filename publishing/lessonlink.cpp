#include "publishing/lessonlink.h"

#include "app/game.h"
#include "app/state.h"
#include "script/fileu.h"

namespace vx::lessonlink {

void startAgain() {
    state().TopicFile.reset();
    // TODO(publishing): reset the script cursor, release the interpreter's
    // wait and close the list workspaces once those screens exist.
}

void review() {
    // TODO(publishing): the game window's Review once it exists.
}

void showHowToUse(const std::string&) {
    // TODO(publishing): the how-to-use box once boxes exist.
}

}  // namespace vx::lessonlink
