/*
 * Looks up plugin entries folder by folder and remembers each outcome in a table shared by the
 * calls, which setPluginDirs empties because the answers depend on the folders.
 */
#include "platform/plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

namespace vx {

namespace {

QStringList& setDirs() {
    static QStringList dirs;
    return dirs;
}

QHash<QString, QFunctionPointer>& resolved() {
    static QHash<QString, QFunctionPointer> entries;
    return entries;
}

}  // namespace

QStringList pluginDirs() {
    if (!setDirs().isEmpty()) return setDirs();
    const QString here = QCoreApplication::applicationDirPath();
    return {here, QDir::cleanPath(here + QLatin1String("/../lib/vexum"))};
}

void setPluginDirs(const QStringList& dirs) {
    setDirs() = dirs;
    resolved().clear();
}

QFunctionPointer pluginEntry(const QString& name, const char* symbol) {
    // The newline keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise both give
    // "abc".
    const QString key = name + QLatin1Char('\n') + QLatin1String(symbol);
    auto known = resolved().constFind(key);
    if (known != resolved().constEnd()) return *known;
    QFunctionPointer entry = nullptr;
    for (const QString& dir : pluginDirs()) {
        // Destroying a QLibrary does not unload the library, so the entry outlives this local
        // object.
        QLibrary plugin(dir + QLatin1Char('/') + name);
        if ((entry = plugin.resolve(symbol))) break;
    }
    resolved().insert(key, entry);
    return entry;
}

}  // namespace vx
