/*
 * Checks that font families named in the program's design resolve to the expected installed fonts,
 * and that font folders are derived from XDG_DATA_DIRS. The expected families must be installed
 * where this runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/fonts.h"

namespace {

QFont font(const char* family, int pixels) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

TEST(DesignedFonts, MapTheDesignedFamilies) {
    const vx::DesignedFonts& fonts = vx::setUpDesignedFonts();
    EXPECT_EQ(&fonts, &vx::setUpDesignedFonts());  // set up once
    EXPECT_EQ(QFontInfo(font("Arial", 16)).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(font("Times New Roman", 16)).family(), "Liberation Serif");

    // Both machines with and without the bitmap font file are covered: without it, the family must
    // fall back to DejaVu Sans.
    if (!fonts.msSansSerifFile.isEmpty()) {
        ASSERT_TRUE(fonts.msSansSerifLoaded);
        // Every bitmap size of the file is offered, not just the first.
        for (int pixels : {13, 16, 20}) {
            SCOPED_TRACE(pixels);
            const QFont f = font("MS Sans Serif", pixels);
            EXPECT_EQ(QFontInfo(f).family(), "MS Sans Serif");
            EXPECT_EQ(QFontMetrics(f).height(), pixels);
        }
    } else {
        EXPECT_FALSE(fonts.msSansSerifLoaded);
        EXPECT_EQ(QFontInfo(font("MS Sans Serif", 13)).family(), "DejaVu Sans");
    }
}

TEST(DesignedFonts, SearchTheXdgDataFolders) {
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    // The relative entry must be dropped, and the last entry's closing slash must not be doubled;
    // each remaining entry gives three folders, in order.
    qputenv("XDG_DATA_DIRS", "/opt/share:relative:/usr/share/");
    const QStringList folders = vx::systemFontFolders();
    qputenv("XDG_DATA_DIRS", saved);
    EXPECT_EQ(folders, QStringList({"/opt/share/wine/fonts/", "/opt/share/fonts/truetype/wine/", "/opt/share/fonts/",
                                    "/usr/share/wine/fonts/", "/usr/share/fonts/truetype/wine/", "/usr/share/fonts/"}));
}

}  // namespace
