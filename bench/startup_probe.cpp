// One start of a program up to its first painted window, for the start-up
// benchmark: "empty" shows a bare main window with an MDI area, "title" goes
// the program's way (game window, then the title screen reading the bundled
// course) without the splash. The process ends once the window is painted.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <cstring>

#include "app/application.h"
#include "app/game.h"
#include "app/state.h"
#include "app/title.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    TApplication app(argc, argv);
    QWidget* painted = nullptr;
    if (std::strcmp(argv[1], "empty") == 0) {
        auto* window = new QMainWindow;
        window->setCentralWidget(new QMdiArea(window));
        window->show();
        painted = window;
    } else {
        auto& st = vx::state();
        st.ProgramDir = QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString();
        if (st.ProgramDir.empty() || st.ProgramDir.back() != '/') st.ProgramDir += '/';
        st.QuitOnTitleClose = true;
        auto* game = new TGameF;
        game->showMinimized();
        painted = vx::CreateTitleScreen();
    }
    QCoreApplication::processEvents();
    painted->repaint();
    return 0;
}
