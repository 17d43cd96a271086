/*
 * Serves icon requests from pictures that are read on demand. The drawing calls first let readFor
 * find the best size through bestSize and add that picture to read_, then hand the request to
 * read_, which draws or scales it. The size queries work from the recorded sizes alone and read
 * nothing.
 */
#include "resources/picture_icon.h"

#include <QPaintDevice>
#include <QPainter>
#include <QGuiApplication>

#include "resources/resources.h"

namespace vx {

namespace {
qint64 area(QSize s) { return qint64(s.width()) * s.height(); }
}  // namespace

PictureIconEngine::PictureIconEngine(const QPixmap& ready, std::vector<Picture> pictures)
    : pictures_(std::move(pictures)) {
    if (!ready.isNull()) {
        readySize_ = ready.size();
        read_.addPixmap(ready);
    }
}

QSize PictureIconEngine::bestSize(QSize size) const {
    const qint64 wanted = area(size);
    QSize best = readySize_;
    for (const Picture& p : pictures_) {
        if (best.isEmpty()) {
            best = p.size;
            continue;
        }
        const qint64 a = area(p.size), b = area(best);
        // While either area is below the wanted one the larger wins, otherwise the smaller. With
        // sides 16, 32 and 48 and 20 wanted (area 400), 32 replaces 16, and 48 then loses to 32;
        // with 64 wanted, 48 is left.
        if (std::min(a, b) >= wanted ? a < b : a > b) best = p.size;
    }
    return best;
}

void PictureIconEngine::readFor(QSize size) {
    const QSize best = bestSize(size);
    for (Picture& p : pictures_) {
        if (p.size != best || p.read) continue;
        // Set before reading, so a picture that fails to load is not tried again.
        p.read = true;
        const QPixmap pixmap = readPicture(p.path);
        if (!pixmap.isNull()) read_.addPixmap(pixmap);
    }
}

QPixmap PictureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    readFor(size);
    return read_.pixmap(size, 1.0, mode, state);
}

QPixmap PictureIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    if (!(scale > 1.0)) return pixmap(size, mode, state);
    // `size` is in device pixels; the picture for the size it stands for is
    // read too, whichever of the two the icon of pixmaps goes by.
    const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
    readFor(size);
    readFor(logical);
    return read_.pixmap(logical, scale, mode, state);
}

QSize PictureIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    QSize actual = bestSize(size);
    // Shrinks but never enlarges: asked for 32, a lone 48 picture answers 32 and a lone 16 picture
    // stays 16.
    if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

void PictureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    // The rectangle is in logical units: a side of 16 at ratio 2 needs the picture for 32.
    readFor(rect.size() * scale);
    read_.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    // Every picture is a normal one for the off state, as the toolkit's own
    // icons of files hold theirs.
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    if (!readySize_.isEmpty()) sizes.push_back(readySize_);
    for (const Picture& p : pictures_) sizes.push_back(p.size);
    return sizes;
}

bool PictureIconEngine::isNull() { return readySize_.isEmpty() && pictures_.empty(); }

QString PictureIconEngine::key() const { return QStringLiteral("PictureIconEngine"); }

// The copy takes the read flags along with read_, so the two stay in step and it rereads nothing
// already held.
QIconEngine* PictureIconEngine::clone() const { return new PictureIconEngine(*this); }

}  // namespace vx
