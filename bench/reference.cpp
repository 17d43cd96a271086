// The reference a start of the program is measured against: a standalone Qt
// Widgets program, linked with Qt Widgets alone, that shows a main window with
// an MDI area ("bare"), the same with one line of text ("label"), or the same
// with the kinds of widgets a lesson shows ("screens": a toolbar and a status
// strip, and in the MDI area an instruction box, an input box with typed text,
// a list workspace with its buttons and a tabbed picker, each painted and the
// text typed into, but no program behind them). With
// "stay" it runs on until it is terminated, so its window can be read from the
// display; with "peak" it says its peak memory in kilobytes once painted and
// ends; otherwise it ends once its window is painted. With "full" as well, the
// window takes the screen's work area, as a lesson's maximised window does.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>

#include "bench/painted.h"

namespace {

void subWindow(QMdiArea* area, const QString& caption, QWidget* content, const QRect& geometry) {
    QMdiSubWindow* w = area->addSubWindow(content);
    w->setWindowTitle(caption);
    w->setGeometry(geometry);
    w->show();
}

// What a lesson's screens are made of, with no program behind them.
QTextEdit* addLessonScreens(QMainWindow& window, QMdiArea* area) {
    QToolBar* bar = window.addToolBar(QStringLiteral("Lesson"));
    for (const char* text : {"Help", "Topic", "Review", "Exit", "Sound", "Pictures"}) bar->addAction(QString::fromLatin1(text));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Ideas  Topic Sentence  Sentences  Editing")));

    auto* instruction = new QWidget;
    auto* il = new QVBoxLayout(instruction);
    auto* text = new QTextEdit;
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("Think of three ideas about your topic. Write each idea as a few words, "
                                      "then press OK to go on to the next step of your paragraph."));
    il->addWidget(text);
    il->addWidget(new QPushButton(QStringLiteral("&OK")));
    subWindow(area, QStringLiteral("Ideas"), instruction, QRect(10, 10, 480, 160));

    auto* input = new QTextEdit;
    subWindow(area, QStringLiteral("Your sentence"), input, QRect(10, 180, 480, 110));

    auto* workspace = new QWidget;
    auto* wl = new QVBoxLayout(workspace);
    auto* buttons = new QWidget;
    int x = 0;
    for (const char* caption : {"&Add", "&Edit", "&Remove", "&Move", "&Undo", "&Pick", "&Done", "Ho&w"}) {
        auto* b = new QToolButton(buttons);
        b->setText(QString::fromLatin1(caption));
        b->setGeometry(x, 0, 38, 36);
        x += 38;
    }
    buttons->setMinimumHeight(36);
    wl->addWidget(buttons);
    auto* list = new QListWidget;
    for (const char* idea : {"a dog needs walks", "dogs are loyal", "a dog guards the house", "dogs like to play"})
        list->addItem(QString::fromLatin1(idea));
    list->setCurrentRow(1);
    wl->addWidget(list);
    subWindow(area, QStringLiteral("Ideas list"), workspace, QRect(500, 10, 340, 280));

    auto* picker = new QTabWidget;
    for (const char* page : {"Animals", "People", "Places"}) {
        auto* topics = new QListWidget;
        topics->addItems({QStringLiteral("My pet"), QStringLiteral("A wild animal"), QStringLiteral("A farm animal")});
        picker->addTab(topics, QString::fromLatin1(page));
    }
    subWindow(area, QStringLiteral("Pick a topic"), picker, QRect(10, 300, 480, 200));
    return input;
}

// Types `text` into `editor` as key presses, as a student would.
void type(QTextEdit* editor, const QString& text) {
    editor->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &press);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "label") == 0;
    const bool screens = argc > 1 && std::strcmp(argv[1], "screens") == 0;
    const bool stay = argc > 2 && std::strcmp(argv[2], "stay") == 0;
    const bool peak = argc > 2 && std::strcmp(argv[2], "peak") == 0;
    const bool full = argc > 3 && std::strcmp(argv[3], "full") == 0;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    if (label) (new QLabel(QStringLiteral("Write a Paragraph"), &window))->move(10, 10);
    QTextEdit* input = screens ? addLessonScreens(window, area) : nullptr;
    bench::whenFirstPainted("QMainWindow", [stay, peak, input, &window] {
        if (input) {
            type(input, QStringLiteral("A dog is a good friend to have."));
            window.repaint();
        }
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
