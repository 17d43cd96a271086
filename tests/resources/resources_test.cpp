// Every picture, cursor and icon the windows ask for by name is compiled in,
// has the size its window lays out for, and keeps the pixel rules that the
// splash and the publishing menu depend on.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "resources/resources.h"
#include "support/testdirs.h"

namespace {

// A resource name and the width and height in pixels that its picture must have.
struct Sized {
    const char* name;
    int width;
    int height;
};

const Sized kPictures[] = {
    // The rewards shown beside their message in the toolbar.
    {"APPLE", 64, 32}, {"BLOWFISH", 64, 32}, {"BUTTERFL", 64, 32}, {"CHICK", 64, 32},
    {"CROWN", 64, 32}, {"DRUM", 64, 32}, {"HAT", 64, 32}, {"ICECREAM", 64, 32},
    {"KEY", 64, 32}, {"KITTEN", 64, 32}, {"GLASSES", 64, 32}, {"WATMELON", 64, 32},
    {"SHIP2", 64, 32}, {"LIGHT", 64, 32}, {"MIXER", 64, 32}, {"OWL", 64, 32},
    {"PALM", 64, 32}, {"PUMPKIN", 64, 32}, {"PUP", 64, 32}, {"RAINBOW", 64, 32},
    {"SNOWMAN", 64, 32}, {"TRAILER", 64, 32}, {"TRUMPET", 64, 32}, {"TULIP", 64, 32},
    {"NEST", 64, 32}, {"SHIP", 64, 32}, {"FLOWER", 64, 32}, {"STRAWBE", 64, 32},
    // Switches, notepad icons, cursors and the pictures of single windows.
    {"SOUNDON", 16, 16}, {"SOUNDOFF", 16, 16}, {"GRAPHON", 16, 16}, {"GRAPHOFF", 16, 16},
    {"MOVE1", 16, 16}, {"WRITE", 32, 32}, {"Para", 32, 32},
    {"CURSOR1", 32, 32}, {"CURSOR2", 32, 32}, {"CURSOR3", 32, 32},
    {"LOGO", 240, 180}, {"INTRO", 66, 38}, {"ARROW", 16, 16}, {"BULLET", 10, 10},
    {"STATUS", 16, 16}, {"VEXUM", 32, 32},
    {"ZEB20", 82, 58}, {"ZEB21", 82, 58}, {"ZEB22", 82, 58}, {"ZEB23", 82, 58},
    {"ZEB24", 82, 58}, {"ZEB25", 82, 58}, {"ZEB26", 82, 58}, {"ZEB27", 82, 58},
    // Button pictures.
    {"BTNHAND", 16, 16}, {"BTNDONE", 16, 16}, {"BTNOK", 16, 16}, {"BTNCANCEL", 16, 16},
    {"BTNHELP", 16, 16}, {"BTNBROWSE", 16, 16}, {"BTNEXIT", 16, 16}, {"BTNSTUDENT", 16, 16},
    {"BTNADD", 16, 16}, {"BTNEDIT", 16, 16}, {"BTNREMOVE", 16, 16}, {"BTNMOVE", 16, 16},
    {"BTNUNDO", 16, 16}, {"BTNPICK", 16, 16}, {"BTNHOW", 16, 16}, {"BTNTOPIC", 16, 16},
    {"BTNREVIEW", 16, 16}, {"BTNSAVE", 16, 16}, {"BTNPRINT", 16, 16}, {"BTNWORD", 16, 16},
    {"BTNNEWTOPIC", 16, 16}, {"BTNSPELL", 16, 16}, {"BTNIMPORT", 16, 16}, {"BTNCLIP", 16, 16},
};

TEST(Resources, EveryNamedPictureLoadsAtItsSize) {
    for (const Sized& s : kPictures) {
        SCOPED_TRACE(s.name);
        // The assertions here leave the whole test at the first picture that is absent or null, as
        // its size and pixels could not be checked; the trace names it.
        ASSERT_TRUE(vx::resourceExists(s.name));
        const QPixmap p = vx::resourcePixmap(s.name);
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.size(), QSize(s.width, s.height));
        // A picture that renders to one flat colour is a broken drawing.
        const QImage im = p.toImage();
        // A set keeps one entry per distinct value, so its size is the number of colours in the
        // picture.
        QSet<QRgb> colours;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) colours.insert(im.pixel(x, y));
        EXPECT_GT(colours.size(), 1);
    }
    // An unknown name must give a plain false and a null pixmap, which also shows that the checks
    // above can fail.
    EXPECT_FALSE(vx::resourceExists("NOSUCHPICTURE"));
    EXPECT_TRUE(vx::resourcePixmap("NOSUCHPICTURE").isNull());
}

TEST(Resources, SplashLogoHasSixteenColoursOnWhiteAndABlankBottomRow) {
    const QImage logo = vx::resourcePixmap("LOGO").toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) colours.insert(logo.pixel(x, y) | 0xFF000000u);
    EXPECT_LE(colours.size(), 16);
    const QRgb white = qRgb(255, 255, 255);
    // Row 179 is the last of the 180 the table gives for LOGO; a change of its height must be
    // followed here.
    for (int x = 0; x < logo.width(); ++x) ASSERT_EQ(logo.pixel(x, 179) | 0xFF000000u, white) << "x " << x;
    EXPECT_EQ(logo.pixel(0, 0) | 0xFF000000u, white);
}

TEST(Resources, StarFramesStandOnSilverAndDifferFromEachOther) {
    const QRgb silver = qRgb(192, 192, 192);
    QImage previous;
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        // Frame 3, for example, is ZEB23. RGB32 has no transparency, so the pixels compare
        // directly with the opaque silver value.
        const QImage im = vx::resourcePixmap(QString("ZEB2%1").arg(f)).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(im.pixel(0, 0), silver);
        // The last column and row of an 82 by 58 frame, so two opposite corners are tested.
        EXPECT_EQ(im.pixel(81, 57), silver);
        EXPECT_NE(im.pixel(41, 30), silver);  // the star's centre
        int nearlySilver = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QRgb p = im.pixel(x, y);
                // Adds up the distance from 192 over the three channels. A pixel of 190, 190, 195
                // is 7 away and counts as nearly silver; 184, 184, 184 is exactly 24 away and does
                // not; silver itself is left out.
                if (p != silver && qAbs(qRed(p) - 192) + qAbs(qGreen(p) - 192) + qAbs(qBlue(p) - 192) < 24) ++nearlySilver;
            }
        EXPECT_EQ(nearlySilver, 0) << "edge pixels would show as a grey fringe";
        // Each frame is compared with the one just before it, so the first has nothing to be
        // compared with.
        if (!previous.isNull()) {
            EXPECT_NE(im, previous);
        }
        previous = im;
    }
}

}  // namespace
