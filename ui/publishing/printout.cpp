#include "ui/publishing/printout.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>

namespace vx {

std::vector<PrintItem> layoutPrintout(const PrintContent& content, const PrintMetrics& m, int pageWidth,
                                      int pageHeight) {
    std::vector<PrintItem> items;
    int widest = 0;
    // The lines are measured in the font as set for the header and drawn in
    // regular style, as the printout has always done.
    for (const QString& line : content.lines) widest = std::max(widest, m.ownWidth(line));
    // Not clamped: a block wider than the page runs off both edges equally.
    // Division truncates toward zero, as the printed layout always has.
    const int x0 = (pageWidth - widest) / 2;

    int page = 0;
    int y = 0;
    const QString header = QStringLiteral("Work of: ") + content.name;
    items.push_back({PrintItem::Header, page, 0, y, 0, header});
    items.push_back({PrintItem::Date, page, pageWidth - m.ownWidth(content.dateTime), y, 0, content.dateTime});
    y += m.ownHeight;
    items.push_back({PrintItem::Title, page, (pageWidth - m.boldWidth(content.title)) / 2, y, 0, content.title});
    y += m.regularHeight;
    items.push_back({PrintItem::Rule, page, 0, y, pageWidth, QString()});
    for (const QString& line : content.lines) {
        y += 2 * m.regularHeight;
        // A line whose bottom lands exactly on the page's edge still fits.
        if (y + m.regularHeight > pageHeight) {
            ++page;
            y = 0;
        }
        items.push_back({PrintItem::Line, page, x0, y, 0, line});
    }
    return items;
}

PrintMetrics printMetrics(const QFont& font, QPaintDevice* device) {
    QFont regular = font;
    regular.setBold(false);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics regularMetrics(regular, device);
    const QFontMetrics boldMetrics(bold, device);
    const QFontMetrics ownMetrics(font, device);
    PrintMetrics m;
    m.ownWidth = [ownMetrics](const QString& text) { return ownMetrics.horizontalAdvance(text); };
    m.boldWidth = [boldMetrics](const QString& text) { return boldMetrics.horizontalAdvance(text); };
    m.ownHeight = ownMetrics.height();
    m.regularHeight = regularMetrics.height();
    return m;
}

QString printDateTime(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) return text;
    // The long time format with its seconds, without the time zone that the
    // locale may add to it.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return text + u' ' + locale.toString(time, format.trimmed());
}

}  // namespace vx
