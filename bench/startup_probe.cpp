// One start of a program up to its first painted window, for the start-up
// benchmark: "empty" shows a bare main window with an MDI area, "text" the
// same with one line of text in it, "title" goes the program's own start-up
// sequence (termination requests, settings, fonts and style, the game window,
// then the title screen reading the bundled course) without the splash. Once
// the window is painted the probe says so on its standard output, then ends
// as the program would.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/game.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/title.h"
#include "platform/termsignal.h"
#include "platform/wait.h"

namespace {
void reportPainted() {
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    TApplication app(argc, argv);
    const bool text = std::strcmp(argv[1], "text") == 0;
    if (text || std::strcmp(argv[1], "empty") == 0) {
        auto* window = new QMainWindow;
        window->setCentralWidget(new QMdiArea(window));
        // One line of text: the least any window that shows words pays for
        // the fonts.
        if (text) (new QLabel(QStringLiteral("Write a Paragraph"), window))->move(10, 10);
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        reportPainted();
        return 0;
    }
    std::string dir = QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    vx::StartupHooks hooks;
    hooks.programDir = dir;
    // As the program does before it starts.
    vx::handleTerminationRequests([] {
        if (TGameF* game = vx::state().GameF) game->close();
        else vx::terminateApplication();
    });
    bool painted = false;
    hooks.createTitleScreen = [&painted] {
        TMainF* title = vx::CreateTitleScreen();
        QCoreApplication::processEvents();
        if (title && title->isVisible()) {
            title->repaint();
            reportPainted();
            painted = true;
        }
        vx::terminateApplication();
    };
    const int code = vx::runStartup({}, hooks);
    return code == 0 && painted ? 0 : 1;
}
