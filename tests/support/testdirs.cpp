/*
 * Lays out a directory tree for a test, points the XDG configuration variables into it, and offers
 * helpers that read and write whole files; directory paths end in a slash, so a file name can be
 * appended directly.
 */
#include "support/testdirs.h"

#include <QDir>
#include <QFile>

namespace vxtest {

TestDirs::TestDirs() {
    QDir(root_.path()).mkpath("program");
    QDir(root_.path()).mkpath("records");
    QDir(root_.path()).mkpath("settings");
    QDir(root_.path()).mkpath("system");
    qputenv("XDG_CONFIG_HOME", settingsDir().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", systemSettingsDir().toLocal8Bit());
}

QString TestDirs::programDir() const { return root_.path() + "/program/"; }
QString TestDirs::recordDir() const { return root_.path() + "/records/"; }
QString TestDirs::settingsDir() const { return root_.path() + "/settings/"; }
QString TestDirs::systemSettingsDir() const { return root_.path() + "/system/"; }

QString TestDirs::writeProgramFile(const QString& name, const QByteArray& bytes) const {
    const QString path = programDir() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// A path already ending in a slash is unchanged; an unset variable, read as empty, becomes "/".
static QString withSlash(QString s) {
    if (!s.endsWith('/')) s += '/';
    return s;
}

QString sourceDir() { return withSlash(qEnvironmentVariable("VEXUM_SOURCE_DIR")); }
QString builtProgramDir() { return withSlash(qEnvironmentVariable("VEXUM_PROGRAM_DIR")); }

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// QFile buffers what it is given, so flush() is part of the result: an error that shows only when
// the bytes go out still gives false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace vxtest
