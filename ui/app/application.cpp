#include "ui/app/application.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QShortcutEvent>
#include <QSpacerItem>
#include <QVariant>

#include "core/error.h"
#include "core/text.h"
#include "platform/front_window.h"
#include "resources/resources.h"
#include "ui/app/mnemonics.h"
#include "ui/session/session.h"
#include "ui/screens/messages.h"

TApplication::TApplication(int& argc, char** argv, std::function<QString()> errorCaption)
    : QApplication(argc, argv), errorCaption_(std::move(errorCaption)) {
    // Windows without a picture of their own, lesson screens inside the game
    // window included, show the program's rather than the toolkit's.
    setWindowIcon(vx::resourceIcon(QStringLiteral("VEXUM")));
    vx::keepKeysOnModalWindows();
}

namespace {

// A message box is only as wide as its text, and a window manager cuts a
// caption longer than that ("Program not found" over a one-word text). A
// spacer across the box's layout keeps the caption readable: room for the
// caption in the title bar's font and for the title bar's own buttons.
void makeRoomForCaption(QMessageBox* box) {
    if (box->property("vxCaptionRoom").toBool()) return;
    box->setProperty("vxCaptionRoom", true);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 120;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // A message is always in front of the window it speaks of, the forms
    // that stay on top (new student, help viewer) included; a box behind its
    // window only greys it, and Enter answers a box nobody sees. Polished
    // before its window exists, so the flag costs no second window.
    if (event->type() == QEvent::Polish)
        if (auto* box = qobject_cast<QMessageBox*>(receiver); box && box->isWindow())
            box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(receiver)) makeRoomForCaption(box);
    // An answered message or file dialog gives the keys back to the window
    // it came up over. A window manager does that by itself; without one the
    // keyboard went nowhere, and the form under the message took no more keys.
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QDialog*>(receiver); dialog && dialog->isWindow())
            dialog->setProperty("vxReturnTo", QVariant::fromValue(QPointer<QWidget>(QApplication::activeWindow())));
    if (event->type() == QEvent::Hide)
        if (auto* dialog = qobject_cast<QDialog*>(receiver); dialog && dialog->isWindow())
            if (auto back = dialog->property("vxReturnTo").value<QPointer<QWidget>>(); back && back->isVisible())
                back->activateWindow();
    try {
        if (event->type() == QEvent::Shortcut &&
            vx::resolveSharedMnemonic(receiver, static_cast<QShortcutEvent*>(event)))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const vx::VxError& e) {
        vx::showCaptionedErrorMessage(errorCaption_(), QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        vx::showCaptionedErrorMessage(errorCaption_(), QString::fromLocal8Bit(e.what()));
    }
    return false;
}
