#pragma once
// Temporary program, record and settings directories owned by one test, so
// tests never touch the user's files and run side by side.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "support/saved_environment.h"

namespace vxtest {

class TestDirs {
public:
    // Also points XDG_CONFIG_HOME at its settings directory and
    // XDG_CONFIG_DIRS at its system settings directory, so that a
    // workstation's own /etc/xdg never reaches a test.
    TestDirs();
    QString programDir() const;   // ends in '/'
    QString recordDir() const;    // ends in '/'
    QString settingsDir() const;  // ends in '/'
    QString systemSettingsDir() const;  // ends in '/'
    // Writes bytes to a file under the program directory; returns its path.
    QString writeProgramFile(const QString& name, const QByteArray& bytes) const;

private:
    SavedEnvironment saved_{"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    QTemporaryDir root_;
};

// Source tree paths, handed to the tests by the build.
QString sourceDir();          // ends in '/'
QString builtProgramDir();    // the folder of the built program and its course
QByteArray readFile(const QString& path);
// Writes the whole file; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace vxtest
