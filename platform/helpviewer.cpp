#include "platform/helpviewer.h"

#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/text.h"

namespace vx {
namespace {

class HelpWindow : public QWidget {
public:
    HelpWindow() {
        setAttribute(Qt::WA_DeleteOnClose);
        // Help comes up beside the dialog that wants it; the teacher keeps
        // typing in that dialog.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowStaysOnTopHint);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new QTextBrowser(this);
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
        resize(460, 520);
    }
    QTextBrowser* browser;
    QString file;
    QString anchor;
};

QPointer<HelpWindow> window;

}  // namespace

QString helpContextAnchor(int context) { return QStringLiteral("context-%1").arg(context); }

bool showHelpTopic(const QString& helpFile, const QString& topic) {
    if (!window || window->file != helpFile) {
        QFile f(helpFile);
        if (!f.open(QIODevice::ReadOnly)) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Help"),
                            QStringLiteral("The help file %1 cannot be opened.").arg(helpFile),
                            QMessageBox::Ok);
            box.exec();
            return false;
        }
        // The help file is single-byte text like every file of the course.
        const QString html = toQt(f.readAll());
        if (!window) window = new HelpWindow;
        window->file = helpFile;
        window->browser->setHtml(html);
        const QString title = window->browser->documentTitle();
        window->setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    }
    window->anchor = topic;
    window->show();
    window->browser->scrollToAnchor(topic);
    return true;
}

bool showHelpContext(const QString& helpFile, int context) {
    return showHelpTopic(helpFile, helpContextAnchor(context));
}

void closeHelp() {
    // Forget the window at once: its deletion happens at the next pass of
    // the event loop, and a new request must not find the closing one.
    HelpWindow* w = window.data();
    window = nullptr;
    if (w) w->close();
}

QWidget* helpWindow() { return window.data(); }
QTextBrowser* helpBrowser() { return window ? window->browser : nullptr; }
QString helpAnchor() { return window ? window->anchor : QString(); }

}  // namespace vx
