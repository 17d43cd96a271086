#include "publishing/importlink.h"

#include "platform/text.h"

namespace vx::importlink {

void showTitleScreen() {
    // TODO(publishing): the title screen once it exists.
}

void queueTitleStart() {
    // TODO(publishing): the title screen's Start once it exists.
}

QString rtfPlainText(const QByteArray& bytes) {
    // TODO(publishing): the rich-text reader once it exists.
    return toQt(bytes);
}

}  // namespace vx::importlink
