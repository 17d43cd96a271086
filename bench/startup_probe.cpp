// One start of a program up to its first painted window, for the start-up
// benchmark: "empty" shows a bare main window with an MDI area, "title" goes
// the program's own start-up sequence (settings, fonts and style, the game
// window, then the title screen reading the bundled course) without the
// splash. The process ends once the window is painted.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <cstring>

#include "app/application.h"
#include "app/startup.h"
#include "app/title.h"
#include "platform/wait.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    TApplication app(argc, argv);
    if (std::strcmp(argv[1], "empty") == 0) {
        auto* window = new QMainWindow;
        window->setCentralWidget(new QMdiArea(window));
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        return 0;
    }
    std::string dir = QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    vx::StartupHooks hooks;
    hooks.programDir = dir;
    bool painted = false;
    hooks.createTitleScreen = [&painted] {
        TMainF* title = vx::CreateTitleScreen();
        QCoreApplication::processEvents();
        if (title && title->isVisible()) {
            title->repaint();
            painted = true;
        }
        vx::terminateApplication();
    };
    const int code = vx::runStartup({}, hooks);
    return code == 0 && painted ? 0 : 1;
}
