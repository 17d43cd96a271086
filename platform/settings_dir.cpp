#include "platform/settings_dir.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {
QString withSlash(QString dir) {
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}
}  // namespace

QString sharedSettingsDir() {
    // Read on every call: tests point XDG_CONFIG_HOME at their own folder.
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir)) dir = QDir::homePath() + "/.config";
    return withSlash(dir);
}

QString sharedSettingsPath(const QString& fileName) { return sharedSettingsDir() + fileName; }

QStringList systemSettingsDirs() {
    QStringList dirs;
    // A relative entry would depend on where the program was started from:
    // the base directory rules ignore it, and so do we.
    for (const QString& dir : qEnvironmentVariable("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) dirs << withSlash(dir);
    if (dirs.isEmpty()) dirs << QStringLiteral("/etc/xdg/");
    return dirs;
}

QString systemSettingsPath(const QString& fileName) {
    for (const QString& dir : systemSettingsDirs()) {
        const QFileInfo file(dir + fileName);
        if (file.isFile()) return file.filePath();
    }
    return {};
}

}  // namespace vx
