#include "ui/publishing/printing.h"

#include "core/text.h"
#include "platform/plugins.h"
#include "ui/publishing/draft_access.h"
#include "ui/session/session.h"

namespace vx {

namespace {

PrintJobObserver& jobObserver() {
    static PrintJobObserver observer;
    return observer;
}

}  // namespace

void setPrintJobObserver(PrintJobObserver observer) { jobObserver() = std::move(observer); }
const PrintJobObserver& printJobObserver() { return jobObserver(); }

std::unique_ptr<PrintOutput> createPrintOutput(const QString& docName) {
    // The plugin, loaded once and never unloaded: the printer it made may
    // still be printing.
    const auto entry = reinterpret_cast<VexumCreatePrintOutput>(pluginEntry(QStringLiteral("vexum-print"), VEXUM_PRINT_ENTRY));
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
