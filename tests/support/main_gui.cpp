#include <gtest/gtest.h>

#include <QApplication>

#include "support/session.h"
#include "ui/app/application.h"
#include "ui/screens/messages.h"

int main(int argc, char** argv) {
    // A GUI suite started without a display would abort; the offscreen
    // platform runs every window for real without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv, [] { return vx::programTitle(vxtest::session()); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
