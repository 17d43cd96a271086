#include "ui/publishing/import_link.h"

#include <QPointer>
#include <QTimer>

#include "core/app_state.h"
#include "platform/wait.h"
#include "ui/app/title_screen.h"

namespace vx::importlink {

void showTitleScreen() {
    if (TitleWindow* title = state().MainF) title->show();
}

void queueTitleStart() {
    // After the import window's own handler has returned, as a click would.
    QPointer<TitleWindow> title = state().MainF.data();
    QTimer::singleShot(0, [title] {
        if (title && !terminating()) title->PressSpaceBClick();
    });
}

}  // namespace vx::importlink
