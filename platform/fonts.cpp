/*
 * Maps the design font families to installed substitutes and builds fonts in them by pixel size.
 * One family is also looked up as a file in the system font folders, split into one copy per
 * bitmap size and registered with Qt from memory. designFont does not start this setup, so
 * setUpDesignedFonts must have run for its fonts to find the loaded faces and substitutes.
 */
#include "platform/fonts.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QtEndian>
#include <cstring>

namespace vx {

namespace {

// Qt registers a bitmap-only font file at its first size only. To offer every
// size the file holds, each is registered from a copy of the file whose bitmap
// location table (EBLC) lists just that one size; the glyph data is shared.
QList<QByteArray> splitBitmapSizes(const QByteArray& font) {
    QList<QByteArray> out;
    const auto* d = reinterpret_cast<const uchar*>(font.constData());
    const qint64 n = font.size();
    if (n < 12) return {font};
    const int tables = qFromBigEndian<quint16>(d + 4);
    qint64 eblc = -1, eblcLength = 0;
    for (int i = 0; i < tables && 12 + 16 * (i + 1) <= n; ++i) {
        const uchar* rec = d + 12 + 16 * i;
        if (std::memcmp(rec, "EBLC", 4) == 0) {
            eblc = qFromBigEndian<quint32>(rec + 8);
            eblcLength = qFromBigEndian<quint32>(rec + 12);
        }
    }
    // Offset and length are 32-bit values held in 64 bits, so their sum cannot wrap past this
    // check. A font without a usable table is returned whole.
    if (eblc < 0 || eblcLength < 8 || eblc + eblcLength > n) return {font};
    const quint32 sizes = qFromBigEndian<quint32>(d + eblc + 4);
    constexpr int SizeRecord = 48;
    // Three sizes need 8 + 3 * 48 = 152 bytes of table.
    if (sizes <= 1 || 8 + qint64(sizes) * SizeRecord > eblcLength) return {font};
    for (quint32 k = 0; k < sizes; ++k) {
        QByteArray copy = font;
        auto* w = reinterpret_cast<uchar*>(copy.data());
        qToBigEndian<quint32>(1, w + eblc + 4);
        // Reads from the untouched original, since writing detached the copy. For k = 1 the record
        // at table offset 56 moves to offset 8, the only one the count of 1 now covers.
        std::memmove(w + eblc + 8, d + eblc + 8 + SizeRecord * k, SizeRecord);
        out << copy;
    }
    return out;
}

QString findFontFile(const QString& fileName) {
    for (const QString& folder : systemFontFolders()) {
        const QString path = folder + fileName;
        if (QFile::exists(path)) return path;
    }
    return {};
}

DesignedFonts load() {
    DesignedFonts result;
    // Metric clones keep the designed line breaks and box sizes.
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitutions("MS Serif", {"Liberation Serif", "DejaVu Serif"});

    result.msSansSerifFile = findFontFile("ms_sans_serif.ttf");
    if (!result.msSansSerifFile.isEmpty()) {
        QFile file(result.msSansSerifFile);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& face : splitBitmapSizes(file.readAll()))
                if (QFontDatabase::addApplicationFontFromData(face) >= 0) result.msSansSerifLoaded = true;
        }
    }
    // One registered face is enough to skip the substitutes.
    if (!result.msSansSerifLoaded) QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans", "Liberation Sans"});
    return result;
}

}  // namespace

QStringList systemFontFolders() {
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = "/usr/local/share:/usr/share";
    QStringList folders;
    for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir)) continue;
        const QString base = dir.endsWith('/') ? dir : dir + '/';
        // Order is search priority, as findFontFile takes the first match; it appends the bare
        // name, so each folder must end in a slash.
        folders << base + "wine/fonts/" << base + "fonts/truetype/wine/" << base + "fonts/";
    }
    return folders;
}

const DesignedFonts& setUpDesignedFonts() {
    static const DesignedFonts fonts = load();
    return fonts;
}

QFont designFont(const char* family, int pixels, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace vx
