#pragma once
// How the items of a list workspace are laid out and painted. Measuring and
// drawing share one wrapping function, so an item's height always matches
// what is drawn in it.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

namespace vx {

// Pixels between the list's left edge and the text; the bullet sits in them.
constexpr int ItemTextMargin = 7;
// Height of one displayed line of an item.
constexpr int ItemLineHeight = 16;

// The lines an item shows when the list is `width` pixels wide. The first
// line starts with a no-break space, which indents it by one blank and is
// never a break point. Lines break at blanks; a word that fits on no line is
// broken inside the word, so every call ends and every line holds text.
QStringList wrapItemLines(const QString& text, int width, const QFont& font);

// Width of a text in `font` as the wrapping counts it: the sum of its
// characters' advances. The item font draws without kerning, so what is
// drawn is as wide as what was measured.
int itemTextWidth(const QString& text, const QFont& font);

// Bold for sentences, regular for the paragraph marker; no kerning.
QFont itemFont(const QFont& listFont, bool marker);

bool isParagraphMarker(const QString& text);

// Item roles: the text is the display role, the Picked mark this one.
constexpr int PickedRole = Qt::UserRole + 1;

}  // namespace vx

// Designed name: TScrollItemDelegate.
class WorkspaceItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit WorkspaceItemDelegate(QObject* parent = nullptr);

    // ListBox1DrawItem
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // ListBox1MeasureItem
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Height of an item with `text` in a list `width` pixels wide.
    static int itemHeight(const QString& text, int width, const QFont& listFont);

private:
    // Width of the list the index belongs to: measuring and drawing both wrap
    // at it.
    static int listWidth(const QStyleOptionViewItem& option);
};
