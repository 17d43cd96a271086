#include "ui/publishing/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "core/text.h"
#include "ui/publishing/draft_access.h"
#include "ui/session/session.h"

namespace vx {

namespace {

PrintJobObserver& jobObserver() {
    static PrintJobObserver observer;
    return observer;
}

QStringList& pluginDirs() {
    static QStringList dirs;
    return dirs;
}

VexumCreatePrintOutput& cachedEntry() {
    static VexumCreatePrintOutput entry = nullptr;
    return entry;
}

// The plugin's entry, resolved at the first print that finds it. Loaded once
// and never unloaded: the printer it made may still be printing.
VexumCreatePrintOutput printEntry() {
    VexumCreatePrintOutput& entry = cachedEntry();
    if (entry) return entry;
    const QString here = QCoreApplication::applicationDirPath();
    QStringList dirs = pluginDirs();
    if (dirs.isEmpty()) dirs = QStringList{here, QDir::cleanPath(here + "/../lib/vexum")};
    for (const QString& dir : dirs) {
        QLibrary plugin(dir + "/vexum-print");
        entry = reinterpret_cast<VexumCreatePrintOutput>(plugin.resolve(VEXUM_PRINT_ENTRY));
        if (entry) break;
    }
    return entry;
}

}  // namespace

void setPrintJobObserver(PrintJobObserver observer) { jobObserver() = std::move(observer); }
const PrintJobObserver& printJobObserver() { return jobObserver(); }

void setPrintPluginDirs(const QStringList& dirs) {
    pluginDirs() = dirs;
    cachedEntry() = nullptr;
}

std::unique_ptr<PrintOutput> createPrintOutput(const QString& docName) {
    const VexumCreatePrintOutput entry = printEntry();
    return std::unique_ptr<PrintOutput>(entry ? entry(docName) : nullptr);
}

PrintContent currentPrintContent(const Session& session) {
    PrintContent content;
    content.name = toQt(draftaccess::studentName(session.records));
    content.dateTime = printDateTime(QDateTime::currentDateTime());
    content.title = draftaccess::lessonTitle(session.screens);
    content.lines = draftaccess::displayLines(session.screens);
    content.font = draftaccess::font(session.screens);
    return content;
}

}  // namespace vx
