#include "ui/publishing/lesson_link.h"

#include <QMdiArea>
#include <QPushButton>

#include "platform/wait.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

namespace vx::lessonlink {

void review(Screens& screens) {
    if (LessonWindow* game = screens.GameF) game->ReviewBClick();
}

void showHowToUse(Session& session, const std::string& text) {
    Screens& screens = session.screens;
    if (screens.HowToUseBox) {
        screens.HowToUseBox->close();
        processPendingEvents();
    }
    auto* box = new InstructionBox(session);
    screens.HowToUseBox = box;
    box->setBoxColor(QColor(255, 255, 0));
    box->setTextColor(Qt::black);
    box->setWindowTitle(QStringLiteral("How to use"));
    box->resize(600, box->height());
    processPendingEvents();
    QPointer<InstructionBox> alive(box);
    ShowBoxText(box, text);
    if (!alive) return;
    const int clientHeight = screens.GameF ? screens.GameF->mdiArea()->viewport()->height() : 0;
    box->move(20, clientHeight - box->height() - 61);
}

}  // namespace vx::lessonlink
