// A small X program for the tests: it takes the keyboard focus and writes its
// arguments and every key it receives to the file named by VEXUM_KEYLOG.
// With VEXUM_COPY set it is a word processor whose student copies: once in
// front it puts that text on the clipboard and soon quits, taking the text
// with it as any X program does when no clipboard manager runs.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

class Receiver : public QWidget {
public:
    explicit Receiver(QFile* log) : log_(log) {
        setWindowTitle(QStringLiteral("key receiver"));
        resize(200, 100);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { write("press", e); }
    void keyReleaseEvent(QKeyEvent* e) override { write("release", e); }
    void showEvent(QShowEvent*) override { QTimer::singleShot(50, this, [this] { activate(); }); }

private:
    void activate() {
        activateWindow();
        if (!isActiveWindow()) {
            QTimer::singleShot(50, this, [this] { activate(); });
            return;
        }
        writeLine("active");
        if (qEnvironmentVariableIsSet("VEXUM_COPY") && !copied_) {
            copied_ = true;
            QTimer::singleShot(100, this, [this] {
                QGuiApplication::clipboard()->setText(qEnvironmentVariable("VEXUM_COPY"));
                writeLine("copied");
                QTimer::singleShot(700, this, [this] {
                    writeLine("quit");
                    QApplication::quit();
                });
            });
        }
    }
    void write(const char* what, QKeyEvent* e) {
        if (e->isAutoRepeat()) return;
        const int k = e->key();
        const QString key = k == Qt::Key_Alt ? QStringLiteral("Alt")
                            : (k >= 0x20 && k < 0x7F) ? QString(QChar(k))
                                                      : QStringLiteral("0x%1").arg(k, 0, 16);
        const bool alt = e->modifiers().testFlag(Qt::AltModifier);
        writeLine(QStringLiteral("%1 %2%3").arg(what, key, alt ? QStringLiteral(" alt") : QString()));
    }
    void writeLine(const QString& line) {
        log_->write(line.toUtf8() + "\n");
        log_->flush();
    }
    QFile* log_;
    bool copied_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile log(qEnvironmentVariable("VEXUM_KEYLOG"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
    for (const QString& arg : app.arguments().mid(1)) log.write("arg " + arg.toUtf8() + "\n");
    log.flush();
    Receiver receiver(&log);
    receiver.show();
    return app.exec();
}
