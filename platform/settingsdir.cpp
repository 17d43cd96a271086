#include "platform/settingsdir.h"

#include <QDir>

namespace vx {

QString sharedSettingsDir() {
    // Read on every call: tests point XDG_CONFIG_HOME at their own folder.
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir)) dir = QDir::homePath() + "/.config";
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

QString sharedSettingsPath(const QString& fileName) { return sharedSettingsDir() + fileName; }

}  // namespace vx
