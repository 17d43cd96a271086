// The class report painted page by page into a PDF through Qt's PDF writer:
// the same classes, words and bars as the HTML, laid out for A4 or Letter.
// A class that does not fit on one page goes on over the next ones, each
// with the class's name at the top.
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "core/text.h"
#include "tools/class_report.h"

namespace vx::report {

namespace {

// The painter works in points; the writer's resolution only sets how finely
// the points are placed.
constexpr int Resolution = 288;
// These heights are what paginate plans with, while header and row draw at offsets of their own,
// so a change on one side needs a look at the other. On a class's first page the chart labels have
// their baseline 132 points below the top margin, inside the 150 that FirstHeader keeps.
constexpr double Margin = 40;
constexpr double FirstHeader = 150;  // title, source, summary and chart
constexpr double NextHeader = 34;    // the class's name again
constexpr double Footer = 20;
constexpr double BarTop = 16, BarH = 15, CommentH = 13, RowGap = 8;
constexpr double RightColumn = 190;  // rounds and stage, right-aligned


// The size goes in as pixels because the painter is already scaled by 4 (288 / 72). A point size
// would be converted with the writer's resolution and then enlarged again by that scale.
QFont font(int size, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(size);  // pixels of the painter's point scale: points
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString qt(const std::string& bytes) { return toQt(bytes); }

QFont commentFont() { return font(8, false, true); }
QString commentText(const StudentLine& s) { return QStringLiteral("Comment waiting: ") + qt(s.comment); }

// A comment is shown whole (it has at most 255 characters): wrapped over
// as many lines as it needs within the page's width.
QRectF commentBox(const StudentLine& s, double x, double top, double w) {
    // The wrapping width is w - 10 because row draws the text 7 in from the left and 3 in from the
    // right of the box. The two must agree, or the text could break into more lines than were
    // measured here. The 1000 is just room to grow downwards.
    const QRectF text = QFontMetricsF(commentFont())
                            .boundingRect(QRectF(0, 0, w - 10, 1000), Qt::TextWordWrap, commentText(s));
    // One short line still gets CommentH, 13 points. The extra 3 covers the 1.5 by which row
    // lowers the text and as much again below it.
    return QRectF(x, top, w, std::max(CommentH, text.height() + 3));
}

// paginate adds up these heights and reportPdf steps down the page by them, so the sum has to
// cover what row draws. Without a comment a row takes 16 + 15 + 8 = 39 points; a comment box of
// the least height adds 13 + 2 and makes it 54.
double rowHeight(const StudentLine& s, double w) {
    return BarTop + BarH + (s.comment.empty() ? 0 : commentBox(s, 0, 0, w).height() + 2) + RowGap;
}

// One sheet of the output: the students from first up to, but not including, end.
struct Page {
    int classIndex = -1;  // -1: a report without students
    size_t first = 0, end = 0;
    bool continued = false;
};

// Fills one page after another from the top. On A4, 842 points high, bottom is 782: rows on a
// class's first page start at 190, so 15 rows of 39 points fit, and on a continued page they start
// at 74, so 18 fit.
std::vector<Page> paginate(const ClassReport& report, double pageHeight, double w) {
    std::vector<Page> pages;
    const double bottom = pageHeight - Margin - Footer;
    for (int c = 0; c < int(report.classes.size()); ++c) {
        const auto& students = report.classes[size_t(c)].students;
        Page p{c, 0, 0, false};
        double y = Margin + FirstHeader;
        for (size_t i = 0; i < students.size(); ++i) {
            const double h = rowHeight(students[i], w);
            // The test i > p.first puts at least one row on a page, even a row taller than the
            // page. Without it such a row would leave an empty page in front of it.
            if (y + h > bottom && i > p.first) {
                p.end = i;
                pages.push_back(p);
                p = Page{c, i, i, true};
                y = Margin + NextHeader;
            }
            y += h;
        }
        p.end = students.size();
        pages.push_back(p);
    }
    if (pages.empty()) pages.push_back(Page{});
    return pages;
}


// Text cut to fit `width`, drawn with its baseline at y.
void text(QPainter& p, double x, double y, double width, const QString& s, Qt::Alignment align = Qt::AlignLeft) {
    const QFontMetricsF m(p.font());
    // The alignment below measures the shortened text, so a right-aligned one ends at x + width
    // and a centred one has equal space on both sides.
    const QString shown = m.elidedText(s, Qt::ElideRight, width);
    double at = x;
    if (align & Qt::AlignRight) at = x + width - m.horizontalAdvance(shown);
    if (align & Qt::AlignHCenter) at = x + (width - m.horizontalAdvance(shown)) / 2;
    p.drawText(QPointF(at, y), shown);
}

const QColor Ink(26, 26, 26), Grey(85, 85, 85), Away(192, 57, 43), Done(30, 123, 52), Blue(31, 78, 140),
    Part(238, 241, 245), PartLine(184, 194, 208), Fill(143, 191, 143), FillDone(63, 154, 77), Column(74, 127, 193),
    Note(255, 246, 213), NoteLine(224, 176, 0);

void header(QPainter& p, const ClassReport& r, const Page& page, double x, double y, double w) {
    const ClassPage& c = r.classes[size_t(page.classIndex)];
    p.setPen(Ink);
    p.setFont(font(16, true));
    text(p, x, y + 16, w * 0.6, QStringLiteral("Class ") + qt(c.classCode) + (page.continued ? " (continued)" : ""));
    p.setFont(font(8));
    p.setPen(Grey);
    text(p, x + w * 0.6, y + 16, w * 0.4, QStringLiteral("Class report, ") + qt(dateText(r.today)), Qt::AlignRight);
    p.setPen(QPen(Blue, 1.5));
    p.drawLine(QPointF(x, y + 22), QPointF(x + w, y + 22));
    if (page.continued) return;

    p.setPen(Grey);
    text(p, x, y + 34, w, qt(r.recordName) + QStringLiteral(" \u00b7 course ") + qt(courseText(r.course)));
    p.setPen(Ink);
    p.setFont(font(10, true));
    text(p, x, y + 50, w, qt(summaryText(c)));

    // Students at each section, as columns.
    std::vector<std::pair<QString, int>> columns;
    columns.emplace_back(QStringLiteral("Not started"), c.notStarted);
    for (size_t i = 0; i < r.course.sections.size(); ++i) columns.emplace_back(qt(r.course.sections[i]), c.atSection[i]);
    columns.emplace_back(QStringLiteral("Finished"), c.finished);
    // Starting at 1 keeps the division below from dividing by zero when the counts are all 0. The
    // largest count gets the full 50 points: with a largest of 8, a count of 2 gives 50 * 2 / 8 =
    // 12.5.
    int most = 1;
    for (const auto& col : columns) most = std::max(most, col.second);
    // Columns share the width but stop growing at 64 points. On A4 the width is 595 - 80 = 515, so
    // 4 columns take 64 each and 10 take 51.5.
    const double cw = std::min(64.0, w / double(columns.size()));
    const double base = y + 122, tall = 50;
    for (size_t i = 0; i < columns.size(); ++i) {
        const double cx = x + cw * double(i);
        const double h = tall * columns[i].second / most;
        p.fillRect(QRectF(cx + 3, base - h, cw - 6, h), Column);
        p.setPen(Ink);
        p.setFont(font(8));
        text(p, cx, base - h - 3, cw, QString::number(columns[i].second), Qt::AlignHCenter);
        p.setFont(font(7));
        text(p, cx + 1, base + 10, cw - 2, columns[i].first, Qt::AlignHCenter);
    }
}

void row(QPainter& p, const ClassReport& r, const StudentLine& s, double x, double y, double w) {
    p.setPen(Ink);
    p.setFont(font(10, true));
    text(p, x, y + 11, 150, s.name.empty() ? QStringLiteral("(no name)") : qt(s.name));
    p.setFont(font(9));
    p.setPen(Grey);
    const QString seen = qt(lastSeenText(s));
    text(p, x + 156, y + 11, 140, seen);
    // The warning of a long absence follows the date whole; rounds and
    // stage take the rest of the line, from the right.
    double used = x + 156 + QFontMetricsF(font(9)).horizontalAdvance(seen);
    const QString away = qt(awayText(s));
    if (!away.isEmpty()) {
        p.setPen(Away);
        p.setFont(font(9, true));
        const double at = used + 8;
        p.drawText(QPointF(at, y + 11), away);
        used = at + QFontMetricsF(p.font()).horizontalAdvance(away);
    }
    // The right-hand text normally starts 190 points from the edge. When date and warning reach
    // further, it starts 10 points after them and is cut to the space that remains.
    const double right = std::max(x + w - RightColumn, used + 10);
    const bool finished = s.stage == Stage::Finished;
    p.setFont(font(9, finished));
    p.setPen(finished ? Done : Grey);
    text(p, right, y + 11, x + w - right,
         qt(roundsText(s)) + QStringLiteral(" \u00b7 ") +
             (finished ? QStringLiteral("\u2713 paragraph finished") : qt(stageText(r, s))),
         Qt::AlignRight);

    // The bar: one equal part per section, the student's place filled in.
    const size_t n = r.course.sections.size();
    const double pw = w / double(n), by = y + BarTop;
    p.setPen(QPen(PartLine, 0.75));
    for (size_t i = 0; i < n; ++i) {
        p.setBrush(Part);
        p.drawRect(QRectF(x + pw * double(i), by, pw, BarH));
    }
    // The fill is a share of the whole bar, not of one part: with 4 sections a fill of 0.5 ends
    // between the second and the third. It is 2 points lower than the outline at top and bottom,
    // and the section names are drawn after it so that they stay readable.
    if (s.stage == Stage::InSection || finished)
        p.fillRect(QRectF(x, by + 2, w * s.fill, BarH - 4), finished ? FillDone : Fill);
    p.setPen(Ink);
    p.setFont(font(7));
    for (size_t i = 0; i < n; ++i) text(p, x + pw * double(i) + 3, by + 10.5, pw - 5, qt(r.course.sections[i]));

    if (!s.comment.empty()) {
        // Measured with the same text and width as in rowHeight, so the box is as high as the
        // space reserved for it.
        const QRectF box = commentBox(s, x, by + BarH + 2, w);
        p.fillRect(box, Note);
        p.fillRect(QRectF(box.left(), box.top(), 3, box.height()), NoteLine);
        p.setPen(Ink);
        p.setFont(commentFont());
        p.drawText(box.adjusted(7, 1.5, -3, 0), Qt::TextWordWrap, commentText(s));
    }
}

}  // namespace

PdfResult reportPdf(const ClassReport& report, Paper paper) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    const QPageSize size(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
    const QSizeF points = size.size(QPageSize::Point);
    const double w = points.width() - 2 * Margin;
    const std::vector<Page> pages = paginate(report, points.height(), w);
    {
        // Writer and painter live in this inner block so that both are gone before bytes is read.
        // The painter, declared last, is destroyed first and ends the document, which writes the
        // closing parts of the PDF into the buffer. Copying bytes sooner would give an incomplete
        // file.
        QPdfWriter writer(&out);
        writer.setPageSize(size);
        // With zero margins the painter's origin is the corner of the sheet, and Margin alone
        // keeps the content off the edges. These settings have to be made before the painter
        // starts on the writer.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(Resolution);
        writer.setTitle(QStringLiteral("Class report"));
        writer.setCreator(QStringLiteral("Vexum"));
        QPainter p(&writer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Resolution / 72.0, Resolution / 72.0);
        for (size_t i = 0; i < pages.size(); ++i) {
            // Starting the painter opens the first page, so a new one is asked for from the second
            // on; otherwise the file would begin with a blank sheet.
            if (i > 0) writer.newPage();
            const Page& page = pages[i];
            if (page.classIndex < 0) {
                p.setFont(font(16, true));
                text(p, Margin, Margin + 16, w, QStringLiteral("Class report"));
                p.setFont(font(10));
                text(p, Margin, Margin + 40, w, qt(report.recordName) + QStringLiteral(" holds no students yet."));
            } else {
                header(p, report, page, Margin, Margin, w);
                // This has to be the same choice between the two header heights that paginate
                // made, or the rows could run past its bottom limit into the page number.
                double y = Margin + (page.continued ? NextHeader : FirstHeader);
                const auto& students = report.classes[size_t(page.classIndex)].students;
                for (size_t k = page.first; k < page.end; ++k) {
                    row(p, report, students[k], Margin, y, w);
                    y += rowHeight(students[k], w);
                }
            }
            p.setPen(Grey);
            p.setFont(font(7));
            text(p, Margin, points.height() - Margin + 4, w,
                 QStringLiteral("page %1 of %2").arg(i + 1).arg(pages.size()), Qt::AlignRight);
        }
    }
    return {bytes.toStdString(), int(pages.size())};
}

}  // namespace vx::report
