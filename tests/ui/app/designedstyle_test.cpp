// The designed style's title bar and message box pictures: the same, size by
// size and mode by mode, as the "windows" style it stands on makes them.
#include <gtest/gtest.h>

#include <QIcon>
#include <QPainter>
#include <QStyleFactory>
#include <memory>

#include "ui/app/designedstyle.h"

namespace {

TEST(DesignedStyle, StandardIconsAreTheWindowsStylesPictures) {
    DesignedStyle designed;
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("windows")));
    ASSERT_NE(windows, nullptr);
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_TitleBarMenuButton,       QStyle::SP_TitleBarMinButton,     QStyle::SP_TitleBarMaxButton,
        QStyle::SP_TitleBarCloseButton,      QStyle::SP_TitleBarNormalButton,  QStyle::SP_TitleBarShadeButton,
        QStyle::SP_TitleBarUnshadeButton,    QStyle::SP_TitleBarContextHelpButton, QStyle::SP_DockWidgetCloseButton,
        QStyle::SP_MessageBoxInformation,    QStyle::SP_MessageBoxWarning,     QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxQuestion,
    };
    for (QStyle::StandardPixmap id : icons) {
        SCOPED_TRACE(int(id));
        const QIcon ours = designed.standardIcon(id), theirs = windows->standardIcon(id);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        // Every size the icons hold, and sizes between and beyond them,
        // which are scaled from the nearest.
        QList<QSize> sizes = theirs.availableSizes();
        for (int s : {7, 12, 24, 40, 100}) sizes << QSize(s, s);
        // Painted into a rectangle, centred where the picture is smaller (first,
        // while the icons have read none of their pictures).
        for (QSize size : sizes) {
            QImage a(100, 100, QImage::Format_ARGB32_Premultiplied), b = a;
            a.fill(Qt::transparent);
            b.fill(Qt::transparent);
            const QRect rect(QPoint(0, 0), size);
            {
                QPainter pa(&a), pb(&b);
                ours.paint(&pa, rect, Qt::AlignCenter, QIcon::Disabled);
                theirs.paint(&pb, rect, Qt::AlignCenter, QIcon::Disabled);
            }
            EXPECT_EQ(a, b) << "painted at " << size.width() << "x" << size.height();
        }
        // At a pixel ratio of one, and at those of screens with finer pixels.
        for (QSize size : sizes)
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                for (qreal ratio : {1.0, 1.5, 2.0}) {
                    const QPixmap a = ours.pixmap(size, ratio, mode), b = theirs.pixmap(size, ratio, mode);
                    EXPECT_EQ(a.toImage().convertToFormat(QImage::Format_ARGB32),
                              b.toImage().convertToFormat(QImage::Format_ARGB32))
                        << size.width() << "x" << size.height() << " mode " << int(mode) << " ratio " << ratio;
                    EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                }
    }
}

}  // namespace
