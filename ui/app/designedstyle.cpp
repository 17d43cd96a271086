#include "ui/app/designedstyle.h"

#include <QStyleFactory>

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
}  // namespace

QIcon DesignedStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (!keptIcon(icon)) return QProxyStyle::standardIcon(icon, option, widget);
    auto it = icons_.constFind(int(icon));
    if (it != icons_.constEnd()) return *it;
    const QIcon made = QProxyStyle::standardIcon(icon, option, widget);
    icons_.insert(int(icon), made);
    return made;
}
