// The designed style's title bar and message box pictures: the same, size by
// size and mode by mode, as the "windows" style it stands on makes them.
#include <gtest/gtest.h>

#include <QIcon>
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
        for (QSize size : sizes)
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QImage a = ours.pixmap(size, mode).toImage(), b = theirs.pixmap(size, mode).toImage();
                EXPECT_EQ(a.convertToFormat(QImage::Format_ARGB32), b.convertToFormat(QImage::Format_ARGB32))
                    << size.width() << "x" << size.height() << " mode " << int(mode);
            }
    }
}

}  // namespace
