// Renders the drawn pictures to bitmaps once, at build time, so the program
// needs no SVG renderer at start. Each argument after the output folder is a
// drawing, "pictures/NAME.svg" for its own size or "pictures/NAME.svg@WxH" for
// one of the other sizes a window shows it at; the bitmap is NAME.png or
// NAME@WxH.png in the output folder.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR DRAWING.svg[@WxH]...\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype at = arg.lastIndexOf('@');
        const QString path = at < 0 ? arg : arg.left(at);
        QSize size;
        QString suffix;
        if (at >= 0) {
            const QStringList wh = arg.mid(at + 1).split('x');
            if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
            if (!size.isValid() || size.isEmpty()) {
                std::fprintf(stderr, "%s: not a size\n", argv[i]);
                return 1;
            }
            suffix = arg.mid(at);
        }
        QSvgRenderer svg(path);
        if (!svg.isValid()) {
            std::fprintf(stderr, "%s: not a drawing\n", qPrintable(path));
            return 1;
        }
        if (!size.isValid()) size = svg.defaultSize();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        const QString target = out + "/" + QFileInfo(path).completeBaseName() + suffix + ".png";
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
