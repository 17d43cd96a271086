#include "platform/taskbar.h"

#include <QGuiApplication>
#include <QScreen>

namespace vx {

namespace {

// Panels of Linux desktops have no "always on top" option to switch off: they
// reserve their strip of the screen, and maximised windows fit beside them.
class LinuxTaskbar : public TaskbarShell {
public:
    bool hasAlwaysOnTopOption() const override { return false; }
    int screenWidth() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size().width() : 0;
    }
    bool alwaysOnTop() const override { return false; }
    bool autoHide() const override { return false; }
    void toggleAlwaysOnTop() override {}
};

}  // namespace

TaskbarShell& desktopTaskbar() {
    static LinuxTaskbar taskbar;
    return taskbar;
}

}  // namespace vx
