/*
 * Paints a printout on a QPrinter, running one complete job per copy. Each pass opens a painter,
 * measures the fonts on that printer, has layoutPrintout place the items, then paints them in
 * order while turning pages. A refusal at any stage throws VxError, which also drops the copies
 * still to come.
 */
#include "ui/publishing/print_job.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "core/error.h"

namespace vx {

namespace {

// With y 100 and an ascent of 30, the baseline is at 130.
void drawText(QPainter& painter, const QFontMetrics& metrics, int x, int y, const QString& text) {
    // Positions name the top-left corner of the text; the painter wants the
    // baseline.
    painter.drawText(x, y + metrics.ascent(), text);
}

}  // namespace

void printContent(QPrinter& printer, int copies, const PrintContent& content, const PrintJobObserver& observer) {
    for (int copy = 1; copy <= copies; ++copy) {
        // The loop makes the copies itself; a printer left at 3 would turn 3 copies into 9.
        printer.setCopyCount(1);
        if (observer) observer(copy, printer);
        QPainter painter;
        if (!painter.begin(&printer)) throw VxError("Unable to print: the printer refused the print job");
        QFont regular = content.font;
        regular.setBold(false);
        QFont bold = content.font;
        bold.setBold(true);
        painter.setPen(Qt::black);
        const PrintMetrics metrics = printMetrics(content.font, &printer);
        const std::vector<PrintItem> items = layoutPrintout(content, metrics, printer.width(), printer.height());
        int page = 0;
        for (const PrintItem& item : items) {
            // Pages count from 0, and begin() has already opened the first. Items must arrive in
            // rising page order, since there is no way back to an earlier page.
            while (page < item.page) {
                if (!printer.newPage()) {
                    painter.end();
                    throw VxError("Unable to print: the printer refused a new page");
                }
                ++page;
            }
            switch (item.kind) {
            case PrintItem::Header:
            case PrintItem::Date:
                // The header keeps the draft font's own style.
                painter.setFont(content.font);
                // Metrics are taken for the printer, so the ascent is in its pixels rather than
                // the screen's.
                drawText(painter, QFontMetrics(content.font, &printer), item.x, item.y, item.text);
                break;
            case PrintItem::Title:
                painter.setFont(bold);
                drawText(painter, QFontMetrics(bold, &printer), item.x, item.y, item.text);
                break;
            case PrintItem::Rule:
                painter.drawLine(item.x, item.y, item.x2, item.y);
                break;
            case PrintItem::Line:
                painter.setFont(regular);
                drawText(painter, QFontMetrics(regular, &printer), item.x, item.y, item.text);
                break;
            }
        }
        // end() runs first, so the state check also catches an error raised while the job is being
        // finished.
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            throw VxError("Unable to print: the print job failed");
    }
}

}  // namespace vx
