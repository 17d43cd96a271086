#pragma once
// The folder shared by every program of the course for settings that outlive
// one program directory ("Talorin.ini"): the XDG config home on Linux
// ($XDG_CONFIG_HOME, else ~/.config). Behind it, the workstation's system
// settings folders ($XDG_CONFIG_DIRS, else /etc/xdg), where a technician
// writes what holds for every user of the workstation.
#include <QString>
#include <QStringList>

namespace vx {

QString sharedSettingsDir();  // ends in '/'
// sharedSettingsDir() + fileName. The folder may not exist yet; IniFile::save
// creates it.
QString sharedSettingsPath(const QString& fileName);

// The system settings folders, most important first, each ending in '/'.
QStringList systemSettingsDirs();
// The file in the first system settings folder that holds it; empty when
// none does.
QString systemSettingsPath(const QString& fileName);

}  // namespace vx
