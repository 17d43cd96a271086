#include "support/workspace_screens.h"

#include "app/state.h"
#include "screens/scroll.h"
#include "support/student.h"

namespace vxtest {

void addWorkspaceScreens() {
    static const bool added = [] {
        Student::addScreen("PreBox", 50, []() -> QWidget* {
            TScrollF* w = vx::state().PreBox;
            return w && w->buttonBarVisible() && w->buttonVisible(TScrollF::Pick) ? w : nullptr;
        });
        Student::addScreen("WritingNotepad", 50, []() -> QWidget* {
            TScrollF* w = vx::state().WritingNotepad;
            return w && !w->isMinimized() && w->buttonVisible(TScrollF::Pick) ? w : nullptr;
        });
        Student::addScreen("ParagraphNotepad", 50, []() -> QWidget* {
            TScrollF* w = vx::state().ParagraphNotepad;
            return w && w->buttonBarVisible() && w->buttonVisible(TScrollF::Done) ? w : nullptr;
        });
        return true;
    }();
    (void)added;
}

}  // namespace vxtest
