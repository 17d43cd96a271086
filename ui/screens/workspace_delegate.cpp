/*
 * Wraps, measures and paints the items of a list. The text decides the font, the font selects a
 * table of character advances, and the wrapping turns these into lines; sizeHint counts the lines
 * and paint draws them. Both must pass the same width and font, or text would run out of its item.
 * The advance tables are shared by all calls and filled without a lock, so this code belongs on
 * one thread.
 */
#include "ui/screens/workspace_delegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace vx {
namespace {

constexpr QChar NoBreakSpace(0x00A0);
constexpr QChar Pilcrow(0x00B6);

// Character advances of the fonts in use. Measuring every item again on each
// resize would otherwise shape the same words over and over.
struct AdvanceTable {
    // The key of the table: bold and regular differ as fonts, so sentences and the marker get
    // separate tables.
    QFont font;
    std::array<int, 256> latin1{};
    // Characters from 256 up, added by widthOf when first met.
    QHash<char16_t, int> other;
};

// Finds the table of a font or builds it. Tables are never dropped, and each sits behind its own
// pointer, so a returned reference stays valid when the vector grows.
const AdvanceTable& advances(const QFont& font) {
    static std::vector<std::unique_ptr<AdvanceTable>> tables;
    for (const auto& t : tables)
        if (t->font == font) return *t;
    auto t = std::make_unique<AdvanceTable>();
    t->font = font;
    const QFontMetrics fm(font);
    for (int c = 0; c < 256; ++c) t->latin1[c] = fm.horizontalAdvance(QChar(c));
    tables.push_back(std::move(t));
    return *tables.back();
}

int widthOf(const AdvanceTable& table, const QString& s) {
    int w = 0;
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 256) {
            w += table.latin1[u];
        } else {
            auto it = table.other.constFind(u);
            if (it == table.other.cend())
                it = const_cast<AdvanceTable&>(table).other.insert(u, QFontMetrics(table.font).horizontalAdvance(ch));
            w += *it;
        }
    }
    return w;
}

}  // namespace

int itemTextWidth(const QString& text, const QFont& font) { return widthOf(advances(font), text); }

bool isParagraphMarker(const QString& text) { return text.size() == 1 && text.at(0) == Pilcrow; }

QFont itemFont(const QFont& listFont, bool marker) {
    QFont f = listFont;
    // Bold changes the advances, so text must be measured in this font and not in the list's.
    f.setBold(!marker);
    f.setKerning(false);
    return f;
}

QStringList wrapItemLines(const QString& text, int width, const QFont& font) {
    const AdvanceTable& table = advances(font);
    // The text to place is s from pos on; widths of its parts come from the
    // running sums of the characters' advances.
    const QString s = NoBreakSpace + text;
    const qsizetype n = s.size();
    // sum[i] is the width of the first i characters. Advances of 4, 7 and 6 give 0, 4, 11, 17, so
    // w(1, 3) is 17 - 4 = 13 without adding up again.
    std::vector<int> sum(std::size_t(n) + 1, 0);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s.at(i).unicode();
        sum[std::size_t(i) + 1] = sum[std::size_t(i)] + (u < 256 ? table.latin1[u] : widthOf(table, QString(s.at(i))));
    }
    const auto w = [&](qsizetype from, qsizetype to) { return sum[std::size_t(to)] - sum[std::size_t(from)]; };
    // The no-break space is 0xA0 and so not low: trimming leaves the indent in place.
    const auto low = [&](qsizetype i) { return s.at(i).unicode() <= 0x20; };
    const int blankWidth = table.latin1[' '];

    QStringList lines;
    qsizetype pos = 0;
    for (;;) {
        // The rest may fill the width exactly, while a line built below must stay under it: at
        // width 100, a rest of 93 pixels fits but a built line may have only 92. Empty text still
        // gives one line, the indent alone.
        if (w(pos, n) + ItemTextMargin <= width) {
            lines << s.mid(pos);
            break;
        }
        // One line: words are added while the line, a blank and the next word,
        // trimmed, still fit.
        QString line;
        int lineWidth = 0;
        for (;;) {
            const qsizetype blank = s.indexOf(QChar(' '), pos);
            // The last word has no blank after it and is left to the next pass.
            if (blank < 0) break;
            qsizetype a = pos, b = blank;  // the part before the blank, trimmed as the candidate is
            while (b > a && low(b - 1)) --b;
            if (line.isEmpty())
                while (a < b && low(a)) ++a;
            // Doubled blanks give an empty part (a == b), which adds neither width nor a blank, so
            // they shrink to one within a built line.
            const int candidate = line.isEmpty() ? w(a, b) : (a == b ? lineWidth : lineWidth + blankWidth + w(a, b));
            if (candidate + ItemTextMargin >= width) break;
            if (a < b) {
                if (!line.isEmpty()) line += QChar(' ');
                line += QStringView(s).mid(a, b - a);
            }
            lineWidth = candidate;
            // Moves on only once the part is accepted; a rejected word starts the next line.
            pos = blank + 1;
        }
        if (line.isEmpty()) {
            // Not even the first word fits: break it inside, keeping at
            // least one character per line so the wrapping always ends.
            qsizetype end = s.indexOf(QChar(' '), pos);
            if (end < 0) end = n;
            if (end == pos) {
                ++pos;  // a blank that starts a line is never shown
                if (pos >= n) break;
                continue;
            }
            // The longest prefix that fits, with at least one character
            // besides the indent.
            qsizetype lo = std::min<qsizetype>(s.at(pos) == NoBreakSpace ? 2 : 1, end - pos), hi = end - pos;
            // Binary search for the longest fitting prefix. mid rounds up so that lo = mid always
            // advances. With 10 characters of which 7 fit, mid is 6 (fits), 8 (too wide), then 7,
            // and lo ends at 7.
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (w(pos, pos + mid) + ItemTextMargin < width) lo = mid;
                else hi = mid - 1;
            }
            line = s.mid(pos, lo);
            pos += lo;
        }
        lines << line;
        // If only blanks remain the text is done; they must not add an empty line to the item's
        // height.
        qsizetype rest = pos;
        while (rest < n && low(rest)) ++rest;
        if (rest >= n) break;
    }
    return lines;
}

}  // namespace vx

WorkspaceItemDelegate::WorkspaceItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int WorkspaceItemDelegate::listWidth(const QStyleOptionViewItem& option) {
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) return view->viewport()->width();
    // Without a view the right edge stands in for the width: right() is the last pixel inside, so
    // a rectangle from 0 to 199 gives 200.
    return option.rect.right() + 1;
}

// Takes the list's font and derives the item's from it, as paint does. Two lines make 32 pixels.
// ListBox1DragDrop also adds up these heights to find the item under a drop.
int WorkspaceItemDelegate::itemHeight(const QString& text, int width, const QFont& listFont) {
    return vx::ItemLineHeight *
           int(vx::wrapItemLines(text, width, vx::itemFont(listFont, vx::isParagraphMarker(text))).size());
}

QSize WorkspaceItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = listWidth(option);
    return QSize(width, itemHeight(index.data(Qt::DisplayRole).toString(), width, option.font));
}

void WorkspaceItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect r = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool marker = vx::isParagraphMarker(text);
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool picked = index.data(vx::PickedRole).toInt() == 1;

    painter->save();
    // The Active group keeps the selection's colour the same when the list's window is not active.
    painter->fillRect(r, selected ? option.palette.brush(QPalette::Active, QPalette::Highlight)
                                  : option.palette.brush(QPalette::Base));
    QColor colour = Qt::black;
    // Grey comes first, so a picked item stays grey even while selected.
    if (!enabled || picked) colour = QColor(128, 128, 128);
    else if (selected) colour = Qt::white;
    painter->setPen(colour);
    const QFont font = vx::itemFont(option.font, marker);
    painter->setFont(font);
    const QFontMetrics fm(font);
    const QStringList lines = vx::wrapItemLines(text, listWidth(option), font);
    for (int k = 0; k < lines.size(); ++k) {
        const int top = r.top() + vx::ItemLineHeight * k;
        // drawText takes the baseline, so the ascent is added to the line's top.
        painter->drawText(QPoint(r.left() + vx::ItemTextMargin, top + fm.ascent()), lines.at(k));
        // Stops when the next line would not fit whole. In a rectangle 16 high, the second line
        // would end at 32, so only the first is drawn; the first is drawn in any case.
        if (k + 1 < lines.size() && top + 2 * vx::ItemLineHeight > r.bottom() + 1) break;
    }
    if (!marker) {
        // The bullet: a black right-pointing triangle in a 10 x 10 cell.
        const QPoint at(r.left(), r.top() + 5);
        QPolygon triangle;
        // The tip reaches x = 5, which keeps the bullet clear of the text starting at 7.
        triangle << at + QPoint(1, 0) << at + QPoint(1, 8) << at + QPoint(5, 4);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::black);
        painter->drawPolygon(triangle);
    }
    painter->restore();
}
