// The splash on a real X server under a window manager (openbox), which maps
// a window some time after the program shows it: the animation must start
// once the window is on the screen, and what the screen shows at its end is
// the logo. The suite starts its own Xvfb and openbox and ends them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>

#include "support/wait_until.h"
#include "ui/app/splash.h"

namespace {

bool haveDesktop = false;

QImage onScreen(const QWidget& w) {
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    return w.screen()->grabWindow(0, at.x(), at.y(), w.width(), w.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SplashOnADesktop, AnimatesOnceOnTheScreenAndEndsShowingTheLogo) {
    if (!haveDesktop) GTEST_SKIP() << "Xvfb or openbox is not installed";
    const QImage logo = vx::splashLogo();
    SplashWindow splash;
    bool firstFrameOnScreen = false;
    int frames = 0;
    splash.setFrameObserver([&](int, int, const QImage&) {
        if (++frames == 1) firstFrameOnScreen = splash.onScreen();
    });
    splash.show();
    splash.FormUpdate();
    EXPECT_TRUE(firstFrameOnScreen) << "the first frame was drawn before the window was on the screen";
    EXPECT_EQ(frames, SplashWindow::FrameCount);
    // More than the last frame reached the screen: the rows were seen moving.
    EXPECT_GT(splash.paintCount(), 1);
    vxtest::waitUntil([&] { return onScreen(splash) == logo; }, 5000);
    EXPECT_EQ(onScreen(splash), logo);
}

}  // namespace

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    QProcess server, wm;
    QTemporaryDir home;
    if (!listing && !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
        !QStandardPaths::findExecutable("openbox").isEmpty()) {
        // -displayfd: the server picks a free display and names it when ready.
        server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(10000)) number += server.readAllStandardOutput();
        number = number.trimmed();
        if (!number.isEmpty()) {
            qputenv("DISPLAY", ":" + number);
            qputenv("QT_QPA_PLATFORM", "xcb");
            // The window manager's settings and session files stay in here.
            qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
            qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
            wm.start("openbox", {"--sm-disable"});
            haveDesktop = wm.waitForStarted(10000);
        }
    }
    if (!haveDesktop) qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        if (haveDesktop) {
            // Openbox is ready once it manages a window shown: it has put
            // its WM_STATE on it. A window shown while it still starts up
            // may never be managed.
            QWidget probe;
            probe.resize(50, 50);
            probe.show();
            vxtest::waitUntil([&] {
                QProcess xprop;
                xprop.start("xprop", {"-id", QString::number(probe.winId()), "WM_STATE"});
                xprop.waitForFinished(5000);
                return xprop.readAllStandardOutput().contains("window state");
            });
        }
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    for (QProcess* p : {&wm, &server})
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    return result;
}
