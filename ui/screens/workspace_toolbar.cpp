/*
 * Builds the eight buttons on Panel1 and controls which of them show. setupButtons has to run
 * first, because the other methods use the buttons_ entries without a null check. Each button gets
 * its picture from the resources or from drawing code, and its click goes to a handler of the
 * workspace. The buttons' own shown and enabled states are the only record kept here, and the How
 * text is put together from them at the moment it is asked for.
 */
#include "ui/screens/list_workspace.h"

#include <QPainter>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "resources/resources.h"
#include "ui/screens/messages.h"
#include "ui/screens/list_workspace_internal.h"
#include "ui/screens/workspace_boxes.h"

// The workspace's button bar: its pictures, its buttons, which of them show,
// and the How text that names them.

namespace {

// The button bar's pictures: the course's own, or small ones drawn here when
// it has none. The disabled look comes from the icon itself.
QIcon buttonPicture(ListWorkspace::Button b) {
    // Indexed by the Button value, so the order here must match the enum, as must the order of the
    // Buttons table.
    static const char* const names[8] = {"BTNADD", "BTNEDIT", "BTNREMOVE", "BTNMOVE",
                                         "BTNUNDO", "BTNPICK", "BTNDONE", "BTNHOW"};
    const QPixmap res = vx::resourcePixmap(names[b], QSize(16, 16));
    // A null pixmap means the resource gave no picture, and the drawing below takes over.
    if (!res.isNull()) return QIcon(res);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 2);
    switch (b) {
    case ListWorkspace::Add:
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawLine(8, 2, 8, 14);
        p.drawLine(2, 8, 14, 8);
        break;
    case ListWorkspace::Edit:
        p.setPen(QPen(QColor(128, 64, 0), 3));
        p.drawLine(3, 13, 12, 4);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(2, 14, 4, 12);
        break;
    case ListWorkspace::Remove:
        p.setPen(QPen(QColor(192, 0, 0), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case ListWorkspace::Move:
        p.setPen(pen);
        p.drawLine(8, 1, 8, 15);
        p.drawLine(8, 1, 4, 5);
        p.drawLine(8, 1, 12, 5);
        p.drawLine(8, 15, 4, 11);
        p.drawLine(8, 15, 12, 11);
        break;
    case ListWorkspace::Undo:
        p.setPen(QPen(QColor(0, 0, 160), 2));
        // Qt counts arc angles in sixteenths of a degree, from three o'clock, with negative spans
        // running clockwise. This arc starts at the top (90 degrees) and sweeps 240 degrees to the
        // lower left; the two lines after it form the arrowhead at its start, (8, 4).
        p.drawArc(QRect(3, 4, 10, 9), 90 * 16, -240 * 16);
        p.drawLine(8, 4, 5, 1);
        p.drawLine(8, 4, 5, 7);
        break;
    case ListWorkspace::Pick:
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawLine(2, 8, 6, 13);
        p.drawLine(6, 13, 14, 3);
        break;
    case ListWorkspace::Done:
        p.setPen(pen);
        p.drawRect(3, 2, 9, 12);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(10, 8), 1, 1);
        break;
    case ListWorkspace::How:
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.setFont(vx::designFont("MS Sans Serif", 14, true));
        p.drawText(pm.rect(), Qt::AlignCenter, "?");
        break;
    }
    return QIcon(pm);
}

struct ButtonDesign {
    const char* caption;
    int x, width;
};
// Each x is the previous x plus its width, as with Move at 66 + 49 = 115, and the row ends at 280.
// Positions are fixed, so a hidden button leaves a gap. The ampersand marks the letter that works
// with Alt, and the letters must stay distinct.
constexpr ButtonDesign Buttons[8] = {
    {"&Add", 0, 33},  {"&Edit", 33, 33}, {"&Remove", 66, 49}, {"&Move", 115, 33},
    {"&Undo", 148, 33}, {"&Pick", 181, 33}, {"&Done", 214, 33}, {"Ho&w", 247, 33},
};

}  // namespace

namespace vx {

// Remove in the writing notepad carries the sentence to the other notepad:
// a red arrow leaving a page, unless the course supplies its own picture.
QIcon moveOutPicture() {
    const QPixmap res = vx::resourcePixmap("MOVE1", QSize(16, 16));
    if (!res.isNull()) return QIcon(res);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 9, 13);
    p.setPen(QPen(QColor(192, 0, 0), 2));
    p.drawLine(5, 8, 15, 8);
    p.drawLine(15, 8, 11, 4);
    p.drawLine(15, 8, 11, 12);
    return QIcon(pm);
}

}  // namespace vx

// Row i of Buttons, picture i and buttons_[i] all belong to Button(i), so a new button needs the
// same place in each table and a larger count. Panel1 is the parent and deletes the buttons with
// itself.
void ListWorkspace::setupButtons() {
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton(Panel1);
        b->setText(QString::fromLatin1(Buttons[i].caption));
        b->setGeometry(Buttons[i].x, 0, Buttons[i].width, 41);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(buttonPicture(Button(i)));
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(false);
        b->setFont(vx::designFont("MS Sans Serif", 11, false));
        b->setFocusPolicy(Qt::TabFocus);
        buttons_[i] = b;
    }
    // Add and Edit are left as the starting set; the others wait for setButtonVisible or
    // ShowEditButtons.
    for (Button hidden : {Remove, Move, Undo, Pick, Done, How}) buttons_[hidden]->hide();
    buttons_[Undo]->setEnabled(false);
    // A checkable button toggles before clicked is emitted, which is why MoveBClick sets the
    // checked state itself. ListBox1MouseUp reads that state to know whether a move is under way.
    buttons_[Move]->setCheckable(true);

    connect(buttons_[Add], &QToolButton::clicked, this, &ListWorkspace::AddBClick);
    connect(buttons_[Edit], &QToolButton::clicked, this, &ListWorkspace::EditBClick);
    connect(buttons_[Remove], &QToolButton::clicked, this, &ListWorkspace::DeleteBClick);
    connect(buttons_[Move], &QToolButton::clicked, this, &ListWorkspace::MoveBClick);
    connect(buttons_[Undo], &QToolButton::clicked, this, &ListWorkspace::UndoBClick);
    connect(buttons_[Pick], &QToolButton::clicked, this, &ListWorkspace::PickBClick);
    connect(buttons_[Done], &QToolButton::clicked, this, &ListWorkspace::DoneBClick);
    connect(buttons_[How], &QToolButton::clicked, this, &ListWorkspace::UsingBClick);
}

QToolButton* ListWorkspace::button(Button b) const { return buttons_[b]; }

// ---------------------------------------------------------------- which buttons show

void ListWorkspace::setButtonVisible(Button b, bool visible) { buttons_[b]->setVisible(visible); }

// Asks whether the button would show if Panel1 did, so the answer holds even while the bar or the
// whole window is hidden. The drag and drop code relies on this to tell whether moving is on.
bool ListWorkspace::buttonVisible(Button b) const { return buttons_[b]->isVisibleTo(Panel1); }

void ListWorkspace::setUndoEnabled(bool enabled) { buttons_[Undo]->setEnabled(enabled); }
bool ListWorkspace::undoEnabled() const { return buttons_[Undo]->isEnabled(); }
void ListWorkspace::setDoneEnabled(bool enabled) { buttons_[Done]->setEnabled(enabled); }

void ListWorkspace::setButtonBarVisible(bool visible) { Panel1->setVisible(visible); }
bool ListWorkspace::buttonBarVisible() const { return Panel1->isVisibleTo(body_); }

// Remove, Move and Pick keep their state in both cases. For the Paragraph role Undo is left as it
// was too, while for other roles it is hidden together with Done.
void ListWorkspace::ShowEditButtons() {
    buttons_[Add]->show();
    buttons_[Edit]->show();
    buttons_[How]->show();
    if (role() == vx::ListRole::Paragraph) {
        buttons_[Done]->show();
    } else {
        buttons_[Undo]->hide();
        buttons_[Done]->hide();
    }
}

// A HowText without HowPrefix is returned unchanged; one that contains it is replaced by a
// sentence naming the visible ones among Edit, Remove and Move. All three give "Edit, Remove, or
// Move" after the prefix, and two give "Edit, or Move".
std::string ListWorkspace::howTextToShow() const {
    if (HowText.find(HowPrefix) == std::string::npos) return HowText;
    std::vector<std::string> names;
    if (buttonVisible(Edit)) names.push_back("Edit");
    if (buttonVisible(Remove)) names.push_back("Remove");
    if (buttonVisible(Move)) names.push_back("Move");
    std::string text = HowPrefix;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += names[i] + ", ";
        // Puts "or " before the last name: with three names that is at i = 1. The size test comes
        // first because the subtraction is unsigned and would wrap for a single name.
        if (names.size() >= 2 && i == names.size() - 2) text += "or ";
    }
    // The last name's ", " goes; with no name only the prefix's own blank,
    // so the sentence still reads "... using buttons.".
    text.erase(names.empty() ? text.size() - 1 : text.size() - 2);
    return text + " buttons.";
}

// Nothing opens when moveCheck returns true. The text is built anew on each press, so it follows
// the buttons showing at that time.
void ListWorkspace::UsingBClick() {
    if (moveCheck()) return;
    vx::showHowToUseBox(session_, howTextToShow());
}
