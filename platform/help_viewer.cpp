#include "platform/help_viewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace vx {
namespace {

const QSize HelpSize(460, 520);
const int HelpMinWidth = 300;

bool returnFromHelp = false;

class HelpWindow;
QPointer<HelpWindow> openWindow;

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
        layout->setSpacing(0);
        browser = new QTextBrowser(this);
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser, 1);
        // Without a window manager there is no title bar to close it by.
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(6, 6, 6, 6);
        bar->addStretch(1);
        closeButton = new QPushButton(QStringLiteral("&Close"), this);
        closeButton->setObjectName("HelpCloseB");
        bar->addWidget(closeButton);
        layout->addLayout(bar);
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
        resize(HelpSize);
        installEventFilter(this);
        for (QWidget* part : findChildren<QWidget*>()) part->installEventFilter(this);
    }
    QTextBrowser* browser;
    QPushButton* closeButton;
    QString file;
    QString anchor;
    QPointer<QWidget> owner;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) close();
        else QWidget::keyPressEvent(event);
    }
    // Whether the reader has been in the help counts by what they did there,
    // not by activation, which some window systems give every new window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel: returnFromHelp = true; break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (event->spontaneous()) returnFromHelp = true;  // the title bar's close box
        // The reader goes back where they came from; with no window manager
        // nobody else would give that window the keyboard again.
        if (isActiveWindow() && owner && owner->isVisible()) owner->activateWindow();
        // A request that comes before the deletion gets a new window.
        if (openWindow == this) openWindow = nullptr;
        QWidget::closeEvent(event);
    }
};

void placeBeside(HelpWindow* w, QWidget* owner) {
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen || !owner) return;
    w->setGeometry(helpPlacement(screen->availableGeometry(), owner->frameGeometry(), HelpSize, HelpMinWidth));
}

}  // namespace

QString helpContextAnchor(int context) { return QStringLiteral("context-%1").arg(context); }

bool showHelpTopic(const QString& helpFile, const QString& topic, HelpTextDecoder decode) {
    if (!openWindow || openWindow->file != helpFile) {
        QFile f(helpFile);
        if (!f.open(QIODevice::ReadOnly)) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Help"),
                            QStringLiteral("The help file %1 cannot be opened.").arg(helpFile),
                            QMessageBox::Ok);
            box.exec();
            return false;
        }
        const QString html = decode(f.readAll());
        if (!openWindow) {
            returnFromHelp = false;
            openWindow = new HelpWindow;
            QWidget* owner = QApplication::activeWindow();
            openWindow->owner = owner;
            placeBeside(openWindow, owner);
        }
        openWindow->file = helpFile;
        openWindow->browser->setHtml(html);
        const QString title = openWindow->browser->documentTitle();
        openWindow->setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    }
    openWindow->anchor = topic;
    // A viewer the reader minimised comes back: Help must show something.
    if (openWindow->isMinimized()) openWindow->showNormal();
    else openWindow->show();
    openWindow->browser->scrollToAnchor(topic);
    return true;
}

bool showHelpContext(const QString& helpFile, int context, HelpTextDecoder decode) {
    return showHelpTopic(helpFile, helpContextAnchor(context), decode);
}

void closeHelp() {
    // Forget the window at once: its deletion happens at the next pass of
    // the event loop, and a new request must not find the closing one.
    HelpWindow* w = openWindow.data();
    openWindow = nullptr;
    returnFromHelp = false;
    if (w) w->close();
}

bool takeReturnFromHelp() {
    const bool back = returnFromHelp;
    returnFromHelp = false;
    return back;
}

QRect helpPlacement(const QRect& screen, const QRect& owner, QSize size, int minWidth) {
    const int roomLeft = owner.left() - screen.left();
    const int roomRight = screen.right() - owner.right();
    const bool right = roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    const int width = std::min(size.width(), std::max(room, std::min(minWidth, screen.width())));
    const int height = std::min(size.height(), screen.height());
    const int x = right ? std::min(owner.right() + 1, screen.right() + 1 - width)
                        : std::max(owner.left() - width, screen.left());
    const int y = std::clamp(owner.top(), screen.top(), screen.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

QWidget* helpWindow() { return openWindow.data(); }
QTextBrowser* helpBrowser() { return openWindow ? openWindow->browser : nullptr; }
QString helpAnchor() { return openWindow ? openWindow->anchor : QString(); }

}  // namespace vx
