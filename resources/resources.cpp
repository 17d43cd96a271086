#include "resources/resources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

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
QString svgPath(const QString& name) { return ":/res/" + name + ".svg"; }
QString pngPath(const QString& name) { return ":/res/" + name + ".png"; }
}  // namespace

bool resourceExists(const QString& name) {
    registerResources();
    return QFile::exists(svgPath(name)) || QFile::exists(pngPath(name));
}

QPixmap resourcePixmap(const QString& name, QSize size) {
    registerResources();
    if (QFile::exists(pngPath(name))) {
        QPixmap p(pngPath(name));
        if (size.isValid() && p.size() != size) p = p.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return p;
    }
    QSvgRenderer svg(svgPath(name));
    if (!svg.isValid()) return QPixmap();
    const QSize s = size.isValid() ? size : svg.defaultSize();
    QPixmap p(s);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    svg.render(&painter);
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
