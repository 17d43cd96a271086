#include "publishing/lessonlink.h"

#include "app/game.h"
#include "app/state.h"
#include "screens/scroll.h"
#include "script/fileu.h"

namespace vx::lessonlink {

void startAgain() {
    AppState& s = state();
    s.TopicFile.reset();
    if (s.ScriptFile) s.ScriptFile->ResetCursor();
    // TODO(publishing): hide the instruction box's OK button once boxes exist.
    for (TScrollF* list : {s.PreBox.data(), s.WritingNotepad.data(), s.ParagraphNotepad.data()})
        if (list != nullptr) list->CloseWorkspace();
}

void review() {
    // TODO(publishing): the game window's Review once it exists.
}

void showHowToUse(const std::string&) {
    // TODO(publishing): the how-to-use box once boxes exist.
}

}  // namespace vx::lessonlink
