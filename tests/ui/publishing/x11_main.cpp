// The X11 suite runs on an X server of its own: it starts Xvfb on a free
// display before the application exists and ends it afterwards.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstring>

#include "platform/launch.h"
#include "support/session.h"
#include "ui/app/application.h"
#include "ui/screens/messages.h"
#include "x11_test.h"

namespace x11test {
bool haveServer = false;
}

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;

    QProcess server;
    if (!listing && !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        // -displayfd: the server picks a free display and names it when ready.
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("800x600x24")});
        QByteArray number;
        while (server.waitForReadyRead(10000)) {
            number += server.readAllStandardOutput();
            if (number.contains('\n')) break;
        }
        number = number.trimmed();
        if (!number.isEmpty()) {
            qputenv("DISPLAY", ":" + number);
            qputenv("QT_QPA_PLATFORM", "xcb");
            x11test::haveServer = true;
        }
    }
    if (!x11test::haveServer) qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        TApplication app(argc, argv, [] { return vx::programTitle(vxtest::session()); });
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
        // The desktop's own X connection goes before its server does.
        vx::setDesktopWindows(nullptr);
    }
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(5000);
    }
    return result;
}
