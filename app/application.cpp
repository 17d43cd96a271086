#include "app/application.h"

#include <QMessageBox>

#include "platform/error.h"
#include "resources/resources.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Windows without a picture of their own, lesson screens inside the game
    // window included, show the program's rather than the toolkit's.
    setWindowIcon(vx::resourceIcon(QStringLiteral("VEXUM")));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const vx::VxError& e) {
        vx::showErrorMessage(QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        vx::showErrorMessage(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

namespace vx {
void showErrorMessage(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}
}  // namespace vx
