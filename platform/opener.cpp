#include "platform/opener.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/launch.h"
#include "platform/wait.h"

namespace vx {

namespace {

// Runs a short query program to its end and gives what it wrote, trimmed;
// nullopt when it could not run, failed, or took longer than `limitMs`.
std::optional<QString> queryOutput(const QString& program, const QStringList& arguments, int limitMs = 10000) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
    limit.start(limitMs);
    // The process's end is an event: the wait sleeps until it comes.
    waitWhile([&] { return process.state() != QProcess::NotRunning && !late; });
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The desktop entry the MIME database names for `type`, empty when none.
QString programFor(const QString& type) {
    const std::optional<QString> handler =
        queryOutput(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    return handler ? handler->section(u';', 0, 0).trimmed() : QString();
}

// A desktop entry's file: "vendor-app.desktop" may also live as
// "vendor/app.desktop".
QString entryFile(const QString& id) {
    QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (path.isEmpty() && id.contains(u'-')) {
        QString nested = id;
        nested[nested.indexOf(u'-')] = u'/';
        path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, nested);
    }
    return path;
}

// A string value of a desktop entry with its escapes undone.
QString unescaped(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar c = value[++i];
        if (c == u's') out += u' ';
        else if (c == u'n') out += u'\n';
        else if (c == u't') out += u'\t';
        else if (c == u'r') out += u'\r';
        else out += QStringLiteral("\\") + c;  // left for the command line's own quoting
    }
    return out;
}

}  // namespace

std::optional<QStringList> desktopEntryCommand(const QString& exec, const QString& name, const QString& filePath) {
    const std::optional<QStringList> words = splitCommandWords(unescaped(exec));
    if (!words || words->isEmpty()) return std::nullopt;
    QStringList command;
    bool fileGiven = false;
    for (const QString& word : *words) {
        QString filled;
        bool dropped = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 == word.size()) {
                filled += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == u'f' || code == u'F' || code == u'u' || code == u'U') {
                filled += filePath;
                fileGiven = true;
            } else if (code == u'c') {
                filled += name;
            } else if (code == u'%') {
                filled += u'%';
            } else if (word.size() == 2) {
                dropped = true;  // %i, %k and the old codes stand for nothing here
            }
        }
        if (!dropped) command << filled;
    }
    if (command.isEmpty() || command.first().isEmpty()) return std::nullopt;
    if (!fileGiven) command << filePath;
    return command;
}

std::optional<QStringList> desktopCommandFor(const QString& filePath) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    const QString id = programFor(type.name());
    if (id.isEmpty()) return std::nullopt;
    QFile entry(entryFile(id));
    if (entry.fileName().isEmpty() || !entry.open(QIODevice::ReadOnly)) return std::nullopt;
    QString exec, name;
    bool inEntry = false, terminal = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry) continue;
        if (line.startsWith(QLatin1String("Exec="))) exec = line.mid(5);
        else if (line.startsWith(QLatin1String("Name="))) name = line.mid(5);
        else if (line.startsWith(QLatin1String("Terminal="))) terminal = line.mid(9).trimmed() == QLatin1String("true");
    }
    // A program for a terminal needs one to run in: the desktop's opener
    // knows which, so it is left to that.
    if (exec.isEmpty() || terminal) return std::nullopt;
    return desktopEntryCommand(exec, name, filePath);
}

bool desktopHasOpenerFor(const QString& filePath) {
    const std::optional<QString> type =
        queryOutput(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), filePath});
    if (!type || type->isEmpty()) return false;
    return !programFor(type->section(u';', 0, 0).trimmed()).isEmpty();
}

}  // namespace vx
