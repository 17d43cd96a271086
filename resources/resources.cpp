#include "resources/resources.h"

#include <QFile>
#include <QPixmapCache>
#include <QImageReader>

// The resources live in a static library: nothing would pull their
// registration in, so the first lookup registers them.
static void registerResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

namespace vx {
namespace {
QString picturePath(const QString& name) { return ":/res/" + name + ".png"; }
QString sizedPath(const QString& name, QSize size) {
    return QStringLiteral(":/res/%1@%2x%3.png").arg(name).arg(size.width()).arg(size.height());
}

QPixmap decodedPixmap(const QString& name, QSize size) {
    registerResources();
    // A drawing rendered at the size asked for, where the build made one.
    if (size.isValid() && QFile::exists(sizedPath(name, size))) return readPng(sizedPath(name, size));
    if (!QFile::exists(picturePath(name))) return QPixmap();
    QPixmap p = readPng(picturePath(name));
    if (size.isValid() && p.size() != size) p = p.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return p;
}
}  // namespace

// Every picture is a PNG: read as one, by the toolkit's own reader.
QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

bool resourceExists(const QString& name) {
    registerResources();
    return QFile::exists(picturePath(name));
}

QPixmap resourcePixmap(const QString& name, QSize size) {
    // Each picture is decoded once, kept in the toolkit's pixmap cache: the
    // lesson screens ask for their button pictures each time one opens.
    const QString key = size.isValid() ? sizedPath(name, size) : picturePath(name);
    QPixmap p;
    if (QPixmapCache::find(key, &p)) return p;
    p = decodedPixmap(name, size);
    if (!p.isNull()) QPixmapCache::insert(key, p);
    return p;
}

QIcon resourceIcon(const QString& name) {
    const QPixmap p = resourcePixmap(name);
    return p.isNull() ? QIcon() : QIcon(p);
}

QCursor resourceCursor(const QString& name, int hotX, int hotY) {
    const QPixmap p = resourcePixmap(name);
    return p.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(p, hotX, hotY);
}

}  // namespace vx
