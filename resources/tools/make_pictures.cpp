// Makes the compiled-in pictures once, at build time, in the form the program
// shows them from (resources/picture_file.h), so that it needs neither an SVG
// renderer nor an image decoder. Each argument after the output folder is
// OUTPUT=SOURCE, OUTPUT the picture's file under the folder and SOURCE one of
//   pictures/NAME.svg          a drawing at its own size
//   pictures/NAME.svg@WxH      a drawing at another size a window shows it at
//   pictures/NAME.png          a bitmap
//   pictures/NAME.png#RRGGBB   a bitmap whose pixels of that colour are clear
//   :/qt-project.org/...png    one of the toolkit's own pictures
// Each picture holds exactly the pixels a pixmap made from its PNG held when
// the program decoded them itself (a drawing was compiled in as the PNG it
// rendered to, whose straight colour gives back the same premultiplied
// pixels).
#include <QApplication>
#include <QBitmap>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

#include "resources/picture_file.h"

namespace {

QImage readPng(QIODevice* device) {
    QImageReader reader(device, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage renderDrawing(const QString& path, QSize size) {
    QSvgRenderer svg(path);
    if (!svg.isValid()) return QImage();
    if (!size.isValid()) size = svg.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image;
}

// What the program's pixmap of the picture holds: opaque pixels where it has
// no transparent one, premultiplied ones where it has.
QImage heldPixels(const QImage& image, const QColor& clear) {
    QPixmap pixmap = QPixmap::fromImage(image);
    if (clear.isValid() && !pixmap.hasAlphaChannel()) pixmap.setMask(pixmap.createMaskFromColor(clear));
    const QImage held = pixmap.toImage();
    if (held.format() == QImage::Format_RGB32 || held.format() == QImage::Format_ARGB32_Premultiplied) return held;
    return held.convertToFormat(held.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

bool parseSize(const QString& text, QSize* size) {
    const QStringList wh = text.split('x');
    if (wh.size() == 2) *size = QSize(wh[0].toInt(), wh[1].toInt());
    return size->isValid() && !size->isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    // The toolkit's own pictures are in its widgets library's resources.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR OUTPUT=SOURCE...\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf('=');
        if (eq <= 0) {
            std::fprintf(stderr, "%s: not OUTPUT=SOURCE\n", argv[i]);
            return 1;
        }
        const QString target = out + "/" + arg.left(eq);
        QString source = arg.mid(eq + 1);
        QColor clear;
        if (const qsizetype hash = source.lastIndexOf('#'); hash > 0) {
            clear = QColor(source.mid(hash));
            source.truncate(hash);
            if (!clear.isValid()) {
                std::fprintf(stderr, "%s: not a colour\n", argv[i]);
                return 1;
            }
        }
        QImage image;
        if (const qsizetype at = source.lastIndexOf('@'); at > 0 && source.left(at).endsWith(".svg")) {
            QSize size;
            if (!parseSize(source.mid(at + 1), &size)) {
                std::fprintf(stderr, "%s: not a size\n", argv[i]);
                return 1;
            }
            image = renderDrawing(source.left(at), size);
        } else if (source.endsWith(".svg")) {
            image = renderDrawing(source, QSize());
        } else {
            QFile png(source);
            if (png.open(QIODevice::ReadOnly)) image = readPng(&png);
        }
        if (image.isNull()) {
            std::fprintf(stderr, "%s: cannot be read\n", qPrintable(source));
            return 1;
        }
        const QByteArray bytes = vx::encodePicture(heldPixels(image, clear));
        QDir().mkpath(QFileInfo(target).path());
        QSaveFile file(target);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
