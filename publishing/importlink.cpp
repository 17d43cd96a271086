#include "publishing/importlink.h"

#include <QPointer>
#include <QTimer>

#include "app/state.h"
#include "app/title.h"
#include "platform/wait.h"

namespace vx::importlink {

void showTitleScreen() {
    if (TMainF* title = state().MainF) title->show();
}

void queueTitleStart() {
    // After the import window's own handler has returned, as a click would.
    QPointer<TMainF> title = state().MainF.data();
    QTimer::singleShot(0, [title] {
        if (title && !terminating()) title->PressSpaceBClick();
    });
}

}  // namespace vx::importlink
