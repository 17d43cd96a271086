#include "ui/app/designedstyle.h"

#include <QStyleFactory>

#include "resources/resources.h"

DesignedStyle::DesignedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("windows"))) {}

namespace {
// The icons that are the same whatever they are asked for: no arrow that
// follows the writing direction, no picture of a file or folder.
bool keptIcon(QStyle::StandardPixmap icon) {
    switch (icon) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
    case QStyle::SP_DockWidgetCloseButton:
    case QStyle::SP_MessageBoxInformation:
    case QStyle::SP_MessageBoxWarning:
    case QStyle::SP_MessageBoxCritical:
    case QStyle::SP_MessageBoxQuestion:
        return true;
    default:
        return false;
    }
}
// The title bar buttons' pictures as the common style makes them, from the
// toolkit's own pictures, which the build keeps ready to show
// (":/res/style/NAME-SIZE.px"): the style itself decodes each of its PNG files
// at every size up front, where a title bar paints one or two of them. Null
// where the build found none.
QIcon titleBarIcon(QStyle::StandardPixmap icon, const QPixmap& standard) {
    switch (icon) {
    case QStyle::SP_TitleBarMenuButton:
        return standard.isNull() ? QIcon() : vx::resourceIconSizes(QStringLiteral("style/qtlogo"), standard);
    case QStyle::SP_TitleBarMinButton: return vx::resourceIconSizes(QStringLiteral("style/titlebar-min"));
    case QStyle::SP_TitleBarMaxButton: return vx::resourceIconSizes(QStringLiteral("style/titlebar-max"));
    case QStyle::SP_TitleBarShadeButton: return vx::resourceIconSizes(QStringLiteral("style/titlebar-shade"));
    case QStyle::SP_TitleBarUnshadeButton: return vx::resourceIconSizes(QStringLiteral("style/titlebar-unshade"));
    case QStyle::SP_TitleBarContextHelpButton:
        return vx::resourceIconSizes(QStringLiteral("style/titlebar-contexthelp"));
    case QStyle::SP_TitleBarCloseButton: return vx::resourceIconSizes(QStringLiteral("style/closedock"));
    case QStyle::SP_TitleBarNormalButton: return vx::resourceIconSizes(QStringLiteral("style/normalizedockup"));
    default:
        // The dock widget's close button and the message boxes' pictures are
        // drawn by the style from pictures in its code, no PNG among them.
        return QIcon();
    }
}

}  // namespace

QIcon DesignedStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (!keptIcon(icon)) return QProxyStyle::standardIcon(icon, option, widget);
    auto it = icons_.constFind(int(icon));
    if (it != icons_.constEnd()) return *it;
    QIcon made = titleBarIcon(icon, standardPixmap(icon, option, widget));
    if (made.isNull()) made = QProxyStyle::standardIcon(icon, option, widget);
    icons_.insert(int(icon), made);
    return made;
}
