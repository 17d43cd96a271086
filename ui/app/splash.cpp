#include "ui/app/splash.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstring>

#include "platform/wait.h"
#include "resources/resources.h"

SplashPicture::SplashPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SplashPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface);
}

namespace {

QImage onWhite(const QImage& picture) {
    QImage result(SplashWindow::LogoWidth, SplashWindow::LogoHeight, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    return result;
}

}  // namespace

SplashWindow::SplashWindow(const QImage& logo, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      HelloImage1(new SplashPicture(this)),
      HelloImage2(onWhite(logo.isNull() ? vx::splashLogo() : logo)) {
    setWindowTitle(QStringLiteral("Talorin"));
    setFixedSize(LogoWidth, LogoHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    HelloImage1->setGeometry(0, 0, LogoWidth, LogoHeight);
    HelloImage1->surface = QImage(LogoWidth, LogoHeight, QImage::Format_RGB32);
    HelloImage1->surface.fill(Qt::white);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(LogoWidth / 2, LogoHeight / 2));
    }
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::closeEvent(QCloseEvent* event) {
    // The start-up sequence releases the splash; nothing else may close it.
    event->ignore();
}

void SplashWindow::copyRow(int from, int to) {
    std::memcpy(HelloImage1->surface.scanLine(to), HelloImage2.constScanLine(from),
                static_cast<size_t>(HelloImage2.bytesPerLine()));
}

bool SplashWindow::onScreen() const {
    const QWindow* window = windowHandle();
    return isVisible() && window && window->isExposed();
}

void SplashWindow::waitUntilOnScreen() {
    // A window manager maps the window some time after it is shown (under
    // some, a tenth of a second); frames drawn before that are never seen.
    // A display that never shows it must not hold up the start for long.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    limit.start(OnScreenLimitMs);
    vx::waitWhile([&] { return isVisible() && !onScreen() && limit.isActive(); });
}

void SplashWindow::endFrame(int phase, int frame) {
    ++framesDone_;
    const qint64 now = clock_.nsecsElapsed();
    // A frame is painted unless one was painted a moment ago: the frames
    // between two paints show together in the next one, and the last frame
    // always shows.
    if (framesDone_ == FrameCount || paints_ == 0 || now - lastPaintNs_ >= PaintIntervalNs) {
        HelloImage1->repaint();
        lastPaintNs_ = now;
        ++paints_;
    }
    if (observer_) observer_(phase, frame, HelloImage1->surface);
    if (framesDone_ == FrameCount) return;
    // The next frame waits for its time, so the animation keeps one pace
    // and one length on fast and slow displays alike.
    const qint64 ahead = qint64(framesDone_) * LengthMs * 1000000 / FrameCount - clock_.nsecsElapsed();
    if (ahead >= 1000000) vx::pauseEvents(int(ahead / 1000000));
    else vx::processPendingEvents();
}

// Puts logo row `row` at place `place` and each following row one gap
// further down than the one before, the gaps growing from `gap` + 1, until
// the bottom edge. With `wipe` each row's old place is blanked first.
void SplashWindow::spreadRows(int row, int place, int gap, bool wipe) {
    constexpr int Last = LogoHeight - 1;
    do {
        if (wipe) copyRow(Last, pos_[row]);  // the blank bottom row wipes the old place
        copyRow(row, place);
        pos_[row] = place;
        ++gap;
        place += gap;
        ++row;
    } while (place <= Last);
}

void SplashWindow::FormUpdate() {
    constexpr int Last = LogoHeight - 1;  // rows count from 0 to 179
    waitUntilOnScreen();
    framesDone_ = 0;
    paints_ = 0;
    clock_.start();
    pos_.fill(Last);

    // Phase 1: the top row climbs from the bottom edge one pixel per frame,
    // the following rows trailing below it with growing gaps.
    int frame = 0;
    while (pos_[0] != 0) {
        spreadRows(0, pos_[0] - 1, pos_[0], true);
        endFrame(1, ++frame);
    }

    // Phase 2: frame k puts row k in its place and spreads the rest below.
    for (int k = 1; k <= Last; ++k) {
        spreadRows(k, k, 1, false);
        endFrame(2, k);
    }
}

namespace vx {

QImage splashLogo() {
    const QPixmap logo = resourcePixmap(QStringLiteral("LOGO"));
    return logo.isNull() ? QImage() : logo.toImage();
}

std::unique_ptr<SplashWindow> showSplash() {
    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    splash->repaint();
    processPendingEvents();
    // Runs once the window is on the screen.
    splash->FormUpdate();
    return splash;
}

}  // namespace vx
