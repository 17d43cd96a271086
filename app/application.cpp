#include "app/application.h"

#include <QMessageBox>

#include "platform/error.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
