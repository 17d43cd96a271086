#include <gtest/gtest.h>

#include <QPainter>

#include "ui/app/splash.h"

namespace {

// A stand-in logo: every row its own colour, the bottom row blank as the
// program's logo has it.
QImage standInLogo() {
    QImage logo(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x) logo.setPixel(x, y, qRgb(y, (x * 7 + y) % 256, 255 - y));
    QPainter(&logo).fillRect(0, 179, 240, 1, Qt::white);
    return logo;
}

bool rowEquals(const QImage& a, int rowA, const QImage& b, int rowB) {
    return std::memcmp(a.constScanLine(rowA), b.constScanLine(rowB), static_cast<size_t>(a.bytesPerLine())) == 0;
}

TEST(Splash, RevealsTheLogoInTwoPhasesOf179Frames) {
    const QImage logo = standInLogo();
    SplashWindow splash(logo);
    splash.show();
    int frames[3] = {0, 0, 0};
    QImage firstFrame;
    int firstFrameWithRow1 = 0, row1At = -1;
    splash.setFrameObserver([&](int phase, int frame, const QImage& surface) {
        ++frames[phase];
        EXPECT_EQ(frame, frames[phase]);
        if (phase == 1 && frame == 1) firstFrame = surface.copy();
        if (phase == 1 && firstFrameWithRow1 == 0) {
            for (int y = 0; y < 180; ++y)
                if (rowEquals(surface, y, logo, 1)) {
                    firstFrameWithRow1 = frame;
                    row1At = y;
                }
        }
    });
    splash.FormUpdate();
    EXPECT_EQ(frames[1], 179);
    EXPECT_EQ(frames[2], 179);

    // Only row 0 is drawn in the first frame, at row 178.
    ASSERT_FALSE(firstFrame.isNull());
    for (int y = 0; y < 180; ++y) {
        if (y == 178) EXPECT_TRUE(rowEquals(firstFrame, y, logo, 0));
        else EXPECT_TRUE(rowEquals(firstFrame, y, logo, 179)) << "row " << y;
    }
    // Row 1 first shows in the frame that starts with row 0 at 89, i.e. the
    // 91st, at row 178.
    EXPECT_EQ(firstFrameWithRow1, 91);
    EXPECT_EQ(row1At, 178);

    EXPECT_EQ(splash.HelloImage1->surface, logo);
    // What the window shows is the surface itself.
    EXPECT_EQ(splash.HelloImage1->grab().toImage().convertToFormat(QImage::Format_RGB32), logo);
}

TEST(Splash, RefusesEveryCloseRequest) {
    SplashWindow splash(standInLogo());
    splash.show();
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.windowTitle(), "Talorin");
    EXPECT_FALSE(splash.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(splash.size(), QSize(240, 180));
}

TEST(Splash, SmallerPictureStandsOnWhite) {
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    SplashWindow splash(small);
    splash.FormUpdate();
    QImage white(240, 180, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(splash.HelloImage1->surface.copy(10, 10, 230, 170), white.copy(10, 10, 230, 170));
    EXPECT_EQ(splash.HelloImage1->surface.pixel(5, 5), qRgb(255, 0, 0));
}

}  // namespace
