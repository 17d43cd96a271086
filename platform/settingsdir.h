#pragma once
// The folder shared by every program of the course for settings that outlive
// one program directory ("Talorin.ini"): the XDG config home on Linux
// ($XDG_CONFIG_HOME, else ~/.config).
#include <QString>

namespace vx {

QString sharedSettingsDir();  // ends in '/'
// sharedSettingsDir() + fileName. The folder may not exist yet; IniFile::save
// creates it.
QString sharedSettingsPath(const QString& fileName);

}  // namespace vx
