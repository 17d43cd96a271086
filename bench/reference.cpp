// The reference a start of the program is measured against: a standalone Qt
// Widgets program, linked with Qt Widgets alone, that shows a main window with
// an MDI area ("bare") or the same with one line of text ("label"). With
// "stay" it runs on until it is terminated, so its window can be read from the
// display; with "peak" it says its peak memory in kilobytes once painted and
// ends; otherwise it ends once its window is painted. With "full" as well, the
// window takes the screen's work area, as a lesson's maximised window does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>

#include "bench/painted.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "label") == 0;
    const bool stay = argc > 2 && std::strcmp(argv[2], "stay") == 0;
    const bool peak = argc > 2 && std::strcmp(argv[2], "peak") == 0;
    const bool full = argc > 3 && std::strcmp(argv[3], "full") == 0;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.setCentralWidget(new QMdiArea);
    if (label) (new QLabel(QStringLiteral("Write a Paragraph"), &window))->move(10, 10);
    bench::whenFirstPainted("QMainWindow", [stay, peak] {
        struct rusage usage {};
        if (peak && getrusage(RUSAGE_SELF, &usage) == 0) std::printf("%ld\n", usage.ru_maxrss);
        else std::fputs("painted\n", stdout);
        std::fflush(stdout);
        if (!stay) QCoreApplication::quit();
    });
    if (full) window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    return app.exec();
}
