// The ui folders are layered, bottom to top: session, screens, records,
// publishing, lesson, app. A folder includes its own headers and those of
// the folders below it, never of one above: no two folders need each other.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "support/testdirs.h"

namespace {

const QStringList Layers = {"session", "screens", "records", "publishing", "lesson", "app"};

// "file: includes folder" for each include of a folder not below `folder`.
QStringList upwardIncludes(const QString& folder) {
    const int level = Layers.indexOf(folder);
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"ui/([a-z_]+)/)"));
    QStringList found;
    QDirIterator it(vxtest::sourceDir() + "ui/" + folder, {"*.h", "*.cpp"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            found << file.fileName() + ": unreadable";
            continue;
        }
        while (!file.atEnd()) {
            const auto match = include.match(QString::fromUtf8(file.readLine()));
            if (!match.hasMatch()) continue;
            const int used = Layers.indexOf(match.captured(1));
            if (used < 0 || used > level) found << it.fileName() + ": includes ui/" + match.captured(1);
        }
    }
    return found;
}

TEST(UiLayers, EachFolderIncludesOnlyItselfAndTheFoldersBelow) {
    for (const QString& folder : Layers) {
        SCOPED_TRACE(folder.toStdString());
        const QStringList found = upwardIncludes(folder);
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
    // Every ui folder has its place in the order.
    QDirIterator folders(vxtest::sourceDir() + "ui", QDir::Dirs | QDir::NoDotAndDotDot);
    while (folders.hasNext()) {
        folders.next();
        EXPECT_TRUE(Layers.contains(folders.fileName())) << folders.fileName().toStdString();
    }
}

}  // namespace
