// Every picture, cursor and icon the windows ask for by name is compiled in,
// has the size its window lays out for, keeps the pixel rules that the
// splash and the publishing menu depend on, and shows the pixels it showed
// when the program decoded PNG files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QSvgRenderer>
#include <cstring>
#include <iterator>

#include "resources/picture_file.h"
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

TEST(Resources, StarFramesAreClearWhereTheirSilverWasAndDifferFromEachOther) {
    QImage previous;
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        const QImage im = vx::resourcePixmap(QString("ZEB2%1").arg(f)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(im.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(im.pixel(81, 57)), 0);
        EXPECT_EQ(qAlpha(im.pixel(41, 30)), 255);  // the star's centre
        int partly = 0, nearlySilver = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QRgb p = im.pixel(x, y);
                if (qAlpha(p) != 0 && qAlpha(p) != 255) ++partly;
                if (qAlpha(p) == 255 && qAbs(qRed(p) - 192) + qAbs(qGreen(p) - 192) + qAbs(qBlue(p) - 192) < 24)
                    ++nearlySilver;
            }
        EXPECT_EQ(partly, 0) << "a frame's pixel is shown or not";
        EXPECT_EQ(nearlySilver, 0) << "edge pixels would show as a grey fringe";
        if (!previous.isNull()) {
            EXPECT_NE(im, previous);
        }
        previous = im;
    }
}

// The pixmap the program made from a picture's PNG file when it decoded
// them itself: a bitmap of pictures/ as it is, a drawing as the PNG the build
// rendered it to, a star frame with its silver then cleared by the menu.
QPixmap pixmapOfPng(const QString& source, QSize size, bool clearSilver) {
    QImage image;
    if (source.endsWith(".svg")) {
        QSvgRenderer svg(source);
        QImage drawn(size.isValid() ? size : svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        QBuffer png;
        png.open(QIODevice::ReadWrite);
        drawn.save(&png, "PNG");
        image = QImage::fromData(png.data(), "PNG");
    } else {
        image = QImage(source, "PNG");
    }
    QPixmap p = QPixmap::fromImage(image);
    if (clearSilver) p.setMask(p.createMaskFromColor(QColor(192, 192, 192)));
    return p;
}

TEST(Resources, PicturesShowThePixelsOfThePngsTheyWereMadeFrom) {
    const struct {
        const char* name;
        QSize size;
        const char* source;
        bool clearSilver;
    } cases[] = {
        {"BULLET", QSize(), "BULLET.png", false}, {"LOGO", QSize(), "LOGO.png", false},
        {"ZEB20", QSize(), "ZEB20.png", true},    {"ZEB25", QSize(), "ZEB25.png", true},
        {"APPLE", QSize(), "APPLE.svg", false},   {"BTNOK", QSize(), "BTNOK.svg", false},
        {"ARROW", QSize(8, 8), "ARROW.svg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected =
            pixmapOfPng(vxtest::sourceDir() + "resources/pictures/" + c.source, c.size, c.clearSilver).toImage();
        ASSERT_FALSE(expected.isNull());
        const QImage shown = vx::resourcePixmap(c.name, c.size).toImage();
        EXPECT_EQ(shown.format(), expected.format());
        EXPECT_EQ(shown, expected);
    }
}

TEST(Resources, EveryShippedPictureReadsAtTheSizeItsNameGives) {
    ASSERT_TRUE(vx::resourceExists("APPLE"));  // registers them
    const QRegularExpression sized(R"(@(\d+)x(\d+)\.px$)"), side(R"(^style/.*-(\d+)\.px$)");
    int pictures = 0;
    for (QDirIterator it(":/res", QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next(), name = path.mid(int(strlen(":/res/")));
        SCOPED_TRACE(name.toStdString());
        ++pictures;
        const QImage image = vx::decodePicture(QResource(path).uncompressedData());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(vx::readPicture(path).size(), image.size());
        if (const auto m = sized.match(name); m.hasMatch()) {
            EXPECT_EQ(image.size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        } else if (const auto m = side.match(name); m.hasMatch()) {
            EXPECT_EQ(image.size(), QSize(m.captured(1).toInt(), m.captured(1).toInt()));
        }
    }
    // The named table's pictures, the other sizes of three drawings and the
    // toolkit's title bar pictures.
    EXPECT_EQ(pictures, int(std::size(kPictures)) + 3 + 28);
    EXPECT_TRUE(vx::readPicture(":/res/NOSUCHPICTURE.px").isNull());
    EXPECT_TRUE(vx::readPicture(":/res/style").isNull());
}

}  // namespace
