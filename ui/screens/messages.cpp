#include "ui/screens/messages.h"

#include <QApplication>

#include "core/text.h"
#include "ui/session/session.h"

namespace vx {

QString programTitle(const Session& session) {
    if (!session.settings.ApplicationTitle.empty()) return toQt(session.settings.ApplicationTitle);
    // Before the title screen has read the course: the game window's
    // designed caption, not the program file's name.
    return QStringLiteral("Vexum");
}

QMessageBox::StandardButton askConfirm(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, buttons, parent);
    const QMessageBox::StandardButton fallback =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    box.setEscapeButton(fallback);
    const int answer = box.exec();
    return answer == 0 ? fallback : static_cast<QMessageBox::StandardButton>(answer);
}

void tellStudent(const Session& session, QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? programTitle(session) : caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void showErrorMessage(const Session& session, const QString& text) {
    // Captioned like every message of the program: with the course's title
    // once the title screen has read it.
    showCaptionedErrorMessage(programTitle(session), text);
}

void showCaptionedErrorMessage(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

}  // namespace vx
