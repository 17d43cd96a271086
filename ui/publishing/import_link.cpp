#include "ui/publishing/import_link.h"

#include <QPointer>
#include <QTimer>

#include "platform/wait.h"
#include "ui/session/session.h"
#include "ui/app/title_screen.h"

namespace vx::importlink {

void showTitleScreen(Screens& screens) {
    if (TitleWindow* title = screens.MainF) title->show();
}

void queueTitleStart(Screens& screens) {
    // After the import window's own handler has returned, as a click would.
    QPointer<TitleWindow> title = screens.MainF.data();
    QTimer::singleShot(0, [title] {
        if (title && !terminating()) title->PressSpaceBClick();
    });
}

}  // namespace vx::importlink
