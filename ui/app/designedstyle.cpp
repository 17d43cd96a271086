#include "ui/app/designedstyle.h"

#include <QStyleFactory>
#include <vector>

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
// toolkit's own files, read here as the PNGs they are (see readPng()): the
// style itself lets the reader guess, which loads every image format plugin
// at the first lesson screen. Null where the files are not there.
QIcon titleBarIcon(QStyle::StandardPixmap icon, const QPixmap& standard) {
    QString name;
    std::vector<int> sizes{16, 32, 48};
    switch (icon) {
    case QStyle::SP_TitleBarMenuButton: {
        const QPixmap logo = vx::readPng(QStringLiteral(":/qt-project.org/qmessagebox/images/qtlogo-64.png"));
        if (logo.isNull() || standard.isNull()) return QIcon();
        QIcon made(standard);
        made.addPixmap(logo);
        return made;
    }
    case QStyle::SP_TitleBarMinButton: name = QStringLiteral("titlebar-min"); break;
    case QStyle::SP_TitleBarMaxButton: name = QStringLiteral("titlebar-max"); break;
    case QStyle::SP_TitleBarShadeButton: name = QStringLiteral("titlebar-shade"); break;
    case QStyle::SP_TitleBarUnshadeButton: name = QStringLiteral("titlebar-unshade"); break;
    case QStyle::SP_TitleBarContextHelpButton: name = QStringLiteral("titlebar-contexthelp"); break;
    case QStyle::SP_TitleBarCloseButton:
        name = QStringLiteral("closedock");
        sizes = {10, 16, 20, 32, 48, 64};
        break;
    case QStyle::SP_TitleBarNormalButton:
        name = QStringLiteral("normalizedockup");
        sizes = {10, 16, 20, 32, 48, 64};
        break;
    default:
        return QIcon();
    }
    QIcon made;
    for (int size : sizes) {
        const QPixmap p =
            vx::readPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(name).arg(size));
        if (p.isNull()) return QIcon();
        made.addPixmap(p);
    }
    return made;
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
