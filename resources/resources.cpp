#include "resources/resources.h"

#include <QDirIterator>
#include <QFile>
#include <QPixmapCache>
#include <QResource>
#include <algorithm>

#include "resources/picture_file.h"
#include "resources/picture_icon.h"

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
QString picturePath(const QString& name) { return ":/res/" + name + ".px"; }
QString sizedPath(const QString& name, QSize size) {
    return QStringLiteral(":/res/%1@%2x%3.px").arg(name).arg(size.width()).arg(size.height());
}

QPixmap madePixmap(const QString& name, QSize size) {
    // A drawing rendered at the size asked for, where the build made one.
    if (size.isValid()) {
        const QPixmap sized = readPicture(sizedPath(name, size));
        if (!sized.isNull()) return sized;
    }
    QPixmap p = readPicture(picturePath(name));
    if (size.isValid() && !p.isNull() && p.size() != size)
        p = p.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return p;
}
}  // namespace

QPixmap readPicture(const QString& path) {
    registerResources();
    const QResource resource(path);
    if (!resource.isValid()) return QPixmap();
    // The pixmap takes the image's pixels over: one copy, in the form the
    // window system shows.
    return QPixmap::fromImage(decodePicture(resource.uncompressedData()));
}

bool resourceExists(const QString& name) {
    registerResources();
    return QFile::exists(picturePath(name));
}

QPixmap resourcePixmap(const QString& name, QSize size) {
    // Each picture is read once, kept in the toolkit's pixmap cache: the
    // lesson screens ask for their button pictures each time one opens.
    const QString key = size.isValid() ? sizedPath(name, size) : picturePath(name);
    QPixmap p;
    if (QPixmapCache::find(key, &p)) return p;
    p = madePixmap(name, size);
    if (!p.isNull()) QPixmapCache::insert(key, p);
    return p;
}

QPixmap freshResourcePixmap(const QString& name) { return madePixmap(name, QSize()); }

QIcon resourceIcon(const QString& name) {
    const QPixmap p = resourcePixmap(name);
    return p.isNull() ? QIcon() : QIcon(p);
}

QCursor resourceCursor(const QString& name, int hotX, int hotY) {
    const QPixmap p = resourcePixmap(name);
    return p.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(p, hotX, hotY);
}

QIcon resourceIconSizes(const QString& name, const QPixmap& ready) {
    registerResources();
    const qsizetype slash = name.lastIndexOf('/');
    const QString folder = ":/res/" + name.left(slash + 1), base = name.mid(slash + 1) + "-";
    std::vector<PictureIconEngine::Picture> pictures;
    // Listed without a name filter, which would bring the regular
    // expression library's pages in for the one match.
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        const QString file = it.next().mid(folder.size());
        if (!file.startsWith(base) || !file.endsWith(QLatin1String(".px"))) continue;
        bool number = false;
        const int side = QStringView(file).mid(base.size()).chopped(3).toInt(&number);
        if (number && side > 0) pictures.push_back({QSize(side, side), folder + file});
    }
    if (pictures.empty()) return QIcon();
    std::sort(pictures.begin(), pictures.end(),
              [](const PictureIconEngine::Picture& a, const PictureIconEngine::Picture& b) {
                  return a.size.width() < b.size.width();
              });
    return QIcon(new PictureIconEngine(ready, std::move(pictures)));
}

}  // namespace vx
