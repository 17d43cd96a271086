#pragma once
// The engine of resourceIconSizes(): an icon of pictures of several sizes
// that reads each from its resource only when a size it serves best is first
// asked for. The pictures read so far are an ordinary icon of pixmaps, which
// chooses, scales and shades (disabled, active) as any icon does; since the
// one that serves a size best is always among them, every size comes out as
// it would from an icon holding all of them.
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

namespace vx {

class PictureIconEngine final : public QIconEngine {
public:
    struct Picture {
        QSize size;
        QString path;  // the picture resource
        bool read = false;
    };
    // `ready`, when not null, is one more picture, already made.
    PictureIconEngine(const QPixmap& ready, std::vector<Picture> pictures);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // The size of the picture that serves `size` best, as the toolkit's
    // icons choose: the smallest that is at least as large, else the largest.
    QSize bestSize(QSize size) const;
    void readFor(QSize size);

    QSize readySize_;
    std::vector<Picture> pictures_;
    QIcon read_;
};

}  // namespace vx
