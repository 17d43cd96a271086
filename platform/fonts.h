#pragma once
// The screens were designed in "MS Sans Serif", "Arial" and "Times New Roman".
// Linux has metric clones of the last two; Debian's fonts-wine ships the first
// as bitmaps at 13, 16 and 20 pixels, which fontconfig hides but the program
// can load for itself.
#include <QFont>
#include <QString>
#include <QStringList>

namespace vx {

struct DesignedFonts {
    bool msSansSerifLoaded = false;  // else "MS Sans Serif" falls back to DejaVu Sans
    QString msSansSerifFile;
};

// Loads and maps the fonts once; later calls return the first result.
const DesignedFonts& setUpDesignedFonts();

// Folders where system-wide font packages put their files, from the XDG data
// folders ($XDG_DATA_DIRS, else /usr/local/share and /usr/share).
QStringList systemFontFolders();

// A designed font at a size in screen pixels (the screens were laid out in
// pixels, so a size in points would grow with the display's dots per inch).
QFont designFont(const char* family, int pixels, bool bold);

}  // namespace vx
