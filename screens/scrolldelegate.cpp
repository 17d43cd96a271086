/*
 * Measures and paints the items of a list whose texts wrap: sentences in bold with a triangle in
 * front, and paragraph markers, a lone pilcrow, in plain type without one. sizeHint, by way of
 * itemHeight, and paint both take their lines from wrapItemLines with the same width and font.
 * That keeps a row exactly as high as the text drawn in it, so a change to either must reach both.
 */
#include "screens/scrolldelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace vx {
namespace {

constexpr QChar NoBreakSpace(0x00A0);
constexpr QChar Pilcrow(0x00B6);

// Blanks and control characters off both ends; the no-break space stays,
// since it carries the first line's indent.
QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20) ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}

bool fits(const QFontMetrics& fm, const QString& s, int width) {
    return fm.horizontalAdvance(s) + ItemTextMargin < width;
}

}  // namespace

bool isParagraphMarker(const QString& text) { return text.size() == 1 && text.at(0) == Pilcrow; }

QFont itemFont(const QFont& listFont, bool marker) {
    QFont f = listFont;
    f.setBold(!marker);
    return f;
}

// Each pass takes the whole rest if it fits, otherwise as many words as fit, otherwise part of a
// word. If nine characters fit, "one two three" becomes the indent with "one two", then "three".
QStringList wrapItemLines(const QString& text, int width, const QFontMetrics& fm) {
    QStringList lines;
    // The indent also gives an empty text one line, so its row still has a height.
    QString t = NoBreakSpace + text;
    for (;;) {
        if (fm.horizontalAdvance(t) + ItemTextMargin <= width) {
            lines << t;
            break;
        }
        QString line;
        for (;;) {
            const qsizetype blank = t.indexOf(QChar(' '));
            if (blank < 0) break;
            const QString candidate = trimBlanks(line + QChar(' ') + t.left(blank));
            // The word stays in t and starts the next line.
            if (!fits(fm, candidate, width)) break;
            line = candidate;
            t = t.mid(blank + 1);
        }
        if (line.isEmpty()) {
            // Not even the first word fits: break it inside, keeping at
            // least one character per line so the wrapping always ends.
            qsizetype end = t.indexOf(QChar(' '));
            if (end < 0) end = t.size();
            // Only reached when the width is no more than ItemTextMargin; in a wider list the loop
            // above has already taken a leading blank as an empty word.
            if (end == 0) {
                t = t.mid(1);  // a blank that starts a line is never shown
                if (t.isEmpty()) break;
                continue;
            }
            // The longest prefix that fits, with at least one character
            // besides the indent.
            qsizetype lo = std::min<qsizetype>(t.at(0) == NoBreakSpace ? 2 : 1, end), hi = end;
            while (lo < hi) {
                // Rounded up, or lo = 4 and hi = 5 would give 4 for ever. If 4 of 6 characters
                // fit, the search tries 4, then 5, and ends at 4.
                const qsizetype mid = (lo + hi + 1) / 2;
                if (fits(fm, t.left(mid), width)) lo = mid;
                else hi = mid - 1;
            }
            line = t.left(lo);
            t = t.mid(lo);
        }
        lines << line;
        // Blanks left at the end do not make a further line.
        if (trimBlanks(t).isEmpty()) break;
    }
    return lines;
}

}  // namespace vx

TScrollItemDelegate::TScrollItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int TScrollItemDelegate::listWidth(const QStyleOptionViewItem& option) {
    // The viewport's width rather than the item's rectangle, so that measuring and painting wrap
    // at the same place.
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) return view->viewport()->width();
    return option.rect.right() + 1;
}

int TScrollItemDelegate::itemHeight(const QString& text, int width, const QFont& listFont) {
    const QFontMetrics fm(vx::itemFont(listFont, vx::isParagraphMarker(text)));
    return vx::ItemLineHeight * int(vx::wrapItemLines(text, width, fm).size());
}

QSize TScrollItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = listWidth(option);
    return QSize(width, itemHeight(index.data(Qt::DisplayRole).toString(), width, option.font));
}

void TScrollItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect r = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool marker = vx::isParagraphMarker(text);
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool picked = index.data(vx::PickedRole).toInt() == 1;

    // The pen, brush, font and render hint changed below are put back by restore(), as the view's
    // painter goes on to other items.
    painter->save();
    // The Active colours are asked for outright, so a selection looks the same when the list's
    // window is not active.
    painter->fillRect(r, selected ? option.palette.brush(QPalette::Active, QPalette::Highlight)
                                  : option.palette.brush(QPalette::Base));
    QColor colour = Qt::black;
    // Grey wins over white: a picked item that is selected has grey text on the highlight.
    if (!enabled || picked) colour = QColor(128, 128, 128);
    else if (selected) colour = Qt::white;
    painter->setPen(colour);
    const QFont font = vx::itemFont(option.font, marker);
    painter->setFont(font);
    const QFontMetrics fm(font);
    const QStringList lines = vx::wrapItemLines(text, listWidth(option), fm);
    for (int k = 0; k < lines.size(); ++k) {
        const int top = r.top() + vx::ItemLineHeight * k;
        // Drawing at a point places the baseline there, hence the ascent added to the line's top.
        painter->drawText(QPoint(r.left() + vx::ItemTextMargin, top + fm.ascent()), lines.at(k));
        // Stops when the next line would reach below the row. In a row two lines high, a third
        // line is not drawn.
        if (k + 1 < lines.size() && top + 2 * vx::ItemLineHeight > r.bottom() + 1) break;
    }
    if (!marker) {
        // The bullet: a black right-pointing triangle in a 10 x 10 cell.
        const QPoint at(r.left(), r.top() + 5);
        QPolygon triangle;
        triangle << at + QPoint(1, 0) << at + QPoint(1, 8) << at + QPoint(5, 4);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::black);
        painter->drawPolygon(triangle);
    }
    painter->restore();
}
