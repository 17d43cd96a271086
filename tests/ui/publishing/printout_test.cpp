/*
 * Checks printing in two stages: first the layout arithmetic on invented metrics, where positions
 * can be worked out by hand, then real PDF output read back word by word. The layout tests hand
 * content and metrics to layoutPrintout and compare the items it returns. The PDF tests print
 * through printContent with an observer that names the output file, and two of them lay the same
 * content out again with the printer's own metrics and compare the positions in points. The
 * observer is shared state, set before printing and cleared before the locals it refers to go
 * away.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ui/publishing/print_job.h"
#include "ui/publishing/printout.h"

namespace {

using vx::PrintItem;

// Ten pixels a character (twelve in bold), twenty pixels a line.
vx::PrintMetrics fixedMetrics() {
    vx::PrintMetrics m;
    // Width depends on length alone, so expected positions follow from counting characters.
    m.ownWidth = [](const QString& s) { return 10 * static_cast<int>(s.size()); };
    m.boldWidth = [](const QString& s) { return 12 * static_cast<int>(s.size()); };
    m.ownHeight = 20;
    m.regularHeight = 20;
    return m;
}

vx::PrintContent content(QStringList lines) {
    vx::PrintContent c;
    c.name = QStringLiteral("ANN");
    c.dateTime = QStringLiteral("1/2/26 10:11:12");
    c.title = QStringLiteral("Title");
    c.lines = std::move(lines);
    return c;
}

// Keeps the layout's order, so index n of the result is the nth item of that kind.
std::vector<PrintItem> itemsOf(const std::vector<PrintItem>& items, PrintItem::Kind kind) {
    std::vector<PrintItem> out;
    for (const PrintItem& i : items)
        if (i.kind == kind) out.push_back(i);
    return out;
}

TEST(PrintLayout, HeaderTitleRuleAndDoubleSpacedBlock) {
    const auto items = vx::layoutPrintout(content({"abcd", "abcdefgh", "ab"}), fixedMetrics(), 1000, 2000);
    // Header, date, title and rule make four items, and each of the three lines adds one.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].kind, PrintItem::Header);
    EXPECT_EQ(items[0].text, "Work of: ANN");
    EXPECT_EQ(std::make_pair(items[0].x, items[0].y), std::make_pair(0, 0));
    EXPECT_EQ(items[1].kind, PrintItem::Date);
    // The date ends at the right edge: its 15 characters take 150 pixels.
    EXPECT_EQ(std::make_pair(items[1].x, items[1].y), std::make_pair(1000 - 150, 0));
    EXPECT_EQ(items[2].kind, PrintItem::Title);
    // The title is centred by its bold width, 5 * 12 = 60, which puts it at 470.
    EXPECT_EQ(std::make_pair(items[2].x, items[2].y), std::make_pair((1000 - 60) / 2, 20));
    EXPECT_EQ(items[3].kind, PrintItem::Rule);
    EXPECT_EQ(items[3].y, 40);
    EXPECT_EQ(std::make_pair(items[3].x, items[3].x2), std::make_pair(0, 1000));
    // Every line starts at the left edge of the centred block (widest 80).
    const auto lines = itemsOf(items, PrintItem::Line);
    // The block starts 40 below the rule and steps by 40, so a blank line's height of 20 separates
    // the lines.
    const int ys[] = {80, 120, 160};
    for (size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(lines[n].x, 460) << n;
        EXPECT_EQ(lines[n].y, ys[n]) << n;
        EXPECT_EQ(lines[n].page, 0) << n;
    }
}

TEST(PrintLayout, PageBreaksAtTheExactPixel) {
    // The third line's bottom lands on 180.
    struct Case {
        const char* name;
        int pageHeight;
        std::vector<std::pair<int, int>> pageAndY;
    };
    // A line is 20 high and steps by 40. At height 180 the fourth line would start at 200, so it
    // opens page 1 at 0. At 179 the third line already ends a pixel too low. At 60 even the first
    // line, due at 80, moves on, and a page then holds two lines because 40 + 20 just fits.
    const Case cases[] = {
        {"bottom exactly on the edge stays", 180, {{0, 80}, {0, 120}, {0, 160}, {1, 0}}},
        {"one pixel more moves to a new page", 179, {{0, 80}, {0, 120}, {1, 0}, {1, 40}}},
        {"every page fills again from the top", 60, {{1, 0}, {1, 40}, {2, 0}, {2, 40}}},
    };
    for (const Case& c : cases) {
        const auto lines =
            itemsOf(vx::layoutPrintout(content({"a", "b", "c", "d"}), fixedMetrics(), 500, c.pageHeight),
                    PrintItem::Line);
        ASSERT_EQ(lines.size(), c.pageAndY.size()) << c.name;
        for (size_t n = 0; n < lines.size(); ++n)
            EXPECT_EQ(std::make_pair(lines[n].page, lines[n].y), c.pageAndY[n]) << c.name << " line " << n;
    }
}

TEST(PrintLayout, EmptyParagraphAndBlocksWiderThanThePage) {
    // Without lines the header, date, title and rule are still laid out.
    EXPECT_EQ(vx::layoutPrintout(content({}), fixedMetrics(), 1000, 2000).size(), 4u);
    // Not clamped, truncated toward zero: (1001 - 1250) / 2 = -124.
    const auto lines =
        itemsOf(vx::layoutPrintout(content({QString(125, u'x'), "y"}), fixedMetrics(), 1001, 2000), PrintItem::Line);
    // The odd page width makes the rounding visible: rounding down would give -125.
    EXPECT_EQ(lines[0].x, -124);
    EXPECT_EQ(lines[1].x, -124);
}

TEST(PrintDateTime, TimeLeftOutAtMidnightOnly) {
    const QDate day(2026, 3, 4);
    const QString midnight = vx::printDateTime(QDateTime(day, QTime(0, 0, 0)));
    // The expected text comes from the system locale, so the test is not tied to one date format.
    EXPECT_EQ(midnight, QLocale::system().toString(day, QLocale::ShortFormat));
    // A single second past midnight must bring the time back, seconds included.
    const QString later = vx::printDateTime(QDateTime(day, QTime(0, 0, 1)));
    EXPECT_TRUE(later.startsWith(midnight + " ")) << later.toStdString();
    EXPECT_TRUE(later.contains("01")) << later.toStdString();
}

// Words of a PDF with their boxes, in points, from the poppler tools.
struct PdfWord {
    // Counts from 0, like the page of a layout item, so the two compare directly.
    int page;
    double xMin, yMin;
    QString text;
};

// The "-" argument sends the result to standard output. If the tool cannot run, that output is
// empty and so is the returned list.
std::vector<PdfWord> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PdfWord> words;
    int page = -1;
    // One pattern finds both page starts and words, so matches come in document order and a word
    // belongs to the last page start before it.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

class PrintToPdf : public ::testing::Test {
protected:
    // Full page with zero margins puts pixel (0, 0) at the corner of the paper, so layout
    // positions and PDF boxes share an origin.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setFullPage(true);
        printer_.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    // At a resolution of 1200, for example, 600 pixels are 36 points.
    double points(int pixels) const { return pixels * 72.0 / printer_.resolution(); }
    // Declared before the printer, so the folder is removed only after the printer is destroyed.
    QTemporaryDir dir_;
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PrintToPdf, TextsLandWhereTheLayoutPutsThem) {
    vx::PrintContent c = content({"The first line of it.", "Second line here.", "Third."});
    c.font = QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    const QString out = dir_.filePath("p.pdf");
    vx::setPrintJobObserver([&](int, QPrinter& printer) { printer.setOutputFileName(out); });
    vx::printContent(printer_, 1, c, vx::printJobObserver());
    // The observer holds the local file name by reference and must not outlive this test.
    vx::setPrintJobObserver({});

    // Font and printer are the ones just printed with, so the expected positions need no fixed
    // numbers.
    const auto layout = vx::layoutPrintout(c, vx::printMetrics(c.font, &printer_), printer_.width(), printer_.height());
    const auto words = pdfWords(out);
    ASSERT_FALSE(words.empty());
    // A missing word records a failure and yields an empty entry, which lets the remaining checks
    // run.
    auto find = [&](const QString& w) {
        for (const PdfWord& word : words)
            if (word.text == w) return word;
        ADD_FAILURE() << "no word " << w.toStdString();
        return PdfWord{};
    };
    // A glyph box starts a little inside the text's cell: allow a point or two.
    const struct {
        const char* word;
        PrintItem::Kind kind;
        int index;
    } checks[] = {{"Work", PrintItem::Header, 0}, {"Title", PrintItem::Title, 0}, {"The", PrintItem::Line, 0},
                  {"Second", PrintItem::Line, 1}, {"Third.", PrintItem::Line, 2}};
    for (const auto& check : checks) {
        // The index counts within one kind; each word checked is the first of its item, so its
        // left edge is the item's x.
        const PrintItem item = itemsOf(layout, check.kind)[static_cast<size_t>(check.index)];
        const PdfWord w = find(check.word);
        EXPECT_NEAR(w.xMin, points(item.x), 2.0) << check.word;
        EXPECT_NEAR(w.yMin, points(item.y), 3.0) << check.word;
        EXPECT_EQ(w.page, 0) << check.word;
    }
}

TEST_F(PrintToPdf, LongParagraphGoesOnToASecondPageWithoutHeader) {
    QStringList lines;
    // The number in the first word ties a printed word to its layout line. Even at 24 points a
    // line, 40 lines need 960, more than the 842 points of an A4 page.
    for (int n = 1; n <= 40; ++n) lines << QStringLiteral("Line%1 of the paragraph.").arg(n);
    vx::PrintContent c = content(lines);
    c.font = QFont(QStringLiteral("DejaVu Sans"), 12);
    const QString out = dir_.filePath("long.pdf");
    vx::setPrintJobObserver([&](int, QPrinter& printer) { printer.setOutputFileName(out); });
    vx::printContent(printer_, 1, c, vx::printJobObserver());
    vx::setPrintJobObserver({});

    const auto layout = vx::layoutPrintout(c, vx::printMetrics(c.font, &printer_), printer_.width(), printer_.height());
    const auto lineItems = itemsOf(layout, PrintItem::Line);
    const auto words = pdfWords(out);
    int headers = 0;
    for (const PdfWord& w : words) {
        if (w.text == "Work") ++headers;
        if (!w.text.startsWith("Line")) continue;
        // "Line17" gives 16. Text that is no number converts to 0 and gives -1, which the next
        // check stops before it becomes an index.
        const int n = w.text.mid(4).toInt() - 1;
        ASSERT_GE(n, 0);
        EXPECT_EQ(w.page, lineItems[static_cast<size_t>(n)].page) << w.text.toStdString();
        EXPECT_NEAR(w.yMin, points(lineItems[static_cast<size_t>(n)].y), 3.0) << w.text.toStdString();
    }
    EXPECT_EQ(headers, 1);
    // Guards the test itself: if the text fitted one page, the single header would prove nothing.
    EXPECT_GT(lineItems.back().page, 0);
    EXPECT_EQ(words.back().page, lineItems.back().page);
}

TEST_F(PrintToPdf, EveryCopyIsAPrintJobOfItsOwn) {
    std::vector<int> jobs;
    vx::setPrintJobObserver([&](int copy, QPrinter& printer) {
        jobs.push_back(copy);
        // Copies come from repeated jobs, so the printer must not multiply them again.
        EXPECT_EQ(printer.copyCount(), 1);
        // A file for each copy; with one shared name the second job would replace the first.
        printer.setOutputFileName(dir_.filePath(QStringLiteral("copy%1.pdf").arg(copy)));
    });
    vx::printContent(printer_, 2, content({"Only line."}), vx::printJobObserver());
    vx::setPrintJobObserver({});
    EXPECT_EQ(jobs, (std::vector<int>{1, 2}));
    for (int copy = 1; copy <= 2; ++copy) {
        const auto words = pdfWords(dir_.filePath(QStringLiteral("copy%1.pdf").arg(copy)));
        QStringList texts;
        for (const PdfWord& w : words) texts << w.text;
        EXPECT_EQ(texts.count("Work"), 1) << copy;
        EXPECT_EQ(texts.count("Only"), 1) << copy;
    }
}

}  // namespace
