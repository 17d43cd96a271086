#include "ui/screens/list_workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/app_state.h"
#include "core/text.h"
#include "platform/fonts.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "ui/app/game_window.h"
#include "ui/publishing/dialogs.h"
#include "ui/screens/key_preview.h"
#include "ui/screens/workspace_boxes.h"
#include "ui/screens/workspace_delegate.h"

namespace {

constexpr int MaxItemLength = 512;
const char* const MimeType = "application/x-vexum-list-item";

const char* const DefaultHowPrefix = "Use arrow keys or mouse to select an item before using ";
const char* const MoveHint =
    "Use arrow keys to move item to a new position and press Enter, or use mouse to drag item to a new position.";

// Every workspace alive, so a drop can tell a workspace's list from anything
// else that carries our payload.
std::vector<ListWorkspace*>& liveWorkspaces() {
    static std::vector<ListWorkspace*> all;
    return all;
}

ListWorkspace::DragRunner& dragRunner() {
    static ListWorkspace::DragRunner runner;
    return runner;
}

// Blanks and control characters off both ends, as every stored item is kept.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

QString storedText(const std::string& bytes) {
    std::string t = trimmed(bytes);
    if (t.size() > MaxItemLength) t = trimmed(t.substr(0, MaxItemLength));
    return vx::toQt(t);
}

// The button bar's pictures: the course's own, or small ones drawn here when
// it has none. The disabled look comes from the icon itself.
QIcon buttonPicture(ListWorkspace::Button b) {
    static const char* const names[8] = {"BTNADD", "BTNEDIT", "BTNREMOVE", "BTNMOVE",
                                         "BTNUNDO", "BTNPICK", "BTNDONE", "BTNHOW"};
    const QPixmap res = vx::resourcePixmap(names[b], QSize(16, 16));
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

struct ButtonDesign {
    const char* caption;
    int x, width;
};
constexpr ButtonDesign Buttons[8] = {
    {"&Add", 0, 33},  {"&Edit", 33, 33}, {"&Remove", 66, 49}, {"&Move", 115, 33},
    {"&Undo", 148, 33}, {"&Pick", 181, 33}, {"&Done", 214, 33}, {"Ho&w", 247, 33},
};

}  // namespace

// ---------------------------------------------------------------- the list

WorkspaceList::WorkspaceList(ListWorkspace* workspace) : QListWidget(nullptr), workspace_(workspace) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);  // drags are started by hand, see mouseMoveEvent
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The workspace lays the items out again itself on every resize.
    setResizeMode(QListView::Fixed);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new WorkspaceItemDelegate(this));
    setFont(vx::designFont("MS Sans Serif", 13, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 224));
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(pal);
}

void WorkspaceList::mousePressEvent(QMouseEvent* event) {
    pressPos_ = event->position().toPoint();
    // A drag only ever starts on an item: a press on the empty part of the
    // list selects nothing and must carry nothing.
    pressOnItem_ = indexAt(pressPos_).isValid();
    QListWidget::mousePressEvent(event);
}

void WorkspaceList::mouseMoveEvent(QMouseEvent* event) {
    if (workspace_->draggable() && pressOnItem_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        pressOnItem_ = false;
        workspace_->startItemDrag();
        return;
    }
    if (workspace_->draggable()) return;  // no rubber-band selection while dragging is on
    QListWidget::mouseMoveEvent(event);
}

void WorkspaceList::mouseReleaseEvent(QMouseEvent* event) {
    pressOnItem_ = false;
    QListWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) workspace_->ListBox1MouseUp();
}

void WorkspaceList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid()) workspace_->ListBox1DblClick();
}

void WorkspaceList::keyPressEvent(QKeyEvent* event) {
    // Nothing chosen yet, the list still shows its focus frame on the first
    // item: the first arrow key or Home chooses that item. Moving on from
    // the frame chose the second item with Down and nothing at all with Home,
    // and Enter then said no item was selected.
    const int key = event->key();
    if ((key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home) && selectedItems().isEmpty() &&
        count() > 0 && event->modifiers() == Qt::NoModifier) {
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void WorkspaceList::dragEnterEvent(QDragEnterEvent* event) {
    const Qt::DropAction action = workspace_->ListBox1DragOver(event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void WorkspaceList::dragMoveEvent(QDragMoveEvent* event) {
    const Qt::DropAction action = workspace_->ListBox1DragOver(event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void WorkspaceList::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void WorkspaceList::dropEvent(QDropEvent* event) {
    ListWorkspace* source = ListWorkspace::dragSource(event->mimeData());
    if (!source || workspace_->ListBox1DragOver(event->mimeData()) == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);  // the source keeps nothing to delete: the drop did it all
    event->accept();
    workspace_->ListBox1DragDrop(source, event->position().toPoint().y());
}

void WorkspaceList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    workspace_->FormResize();
}

// ---------------------------------------------------------------- the window

ListWorkspace::ListWorkspace(QWidget* parent) : QMdiSubWindow(parent) {
    liveWorkspaces().push_back(this);
    // FormCreate
    HowPrefix = DefaultHowPrefix;
    HowText = HowPrefix;
    CloseAllowed = false;

    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(vx::designFont("MS Sans Serif", 11, false));

    body_ = new QWidget;
    body_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame;
    Panel1->setFixedHeight(41);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    QPalette barPal = Panel1->palette();
    barPal.setColor(QPalette::Window, QColor(192, 192, 192));
    Panel1->setPalette(barPal);
    Panel1->hide();
    layout->addWidget(Panel1);

    ListBox1 = new WorkspaceList(this);
    layout->addWidget(ListBox1, 1);

    Panel2 = new QFrame;
    Panel2->setFixedHeight(32);
    auto* hintLayout = new QVBoxLayout(Panel2);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QString::fromLatin1(MoveHint));
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(true);
    Label1->setFont(vx::designFont("MS Sans Serif", 11, true));
    QPalette hintPal = Label1->palette();
    hintPal.setColor(QPalette::Window, QColor(255, 255, 0));
    hintPal.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(hintPal);
    hintLayout->addWidget(Label1);
    Panel2->hide();
    layout->addWidget(Panel2);

    setWidget(body_);
    setWindowColour(QColor(224, 224, 224));
    setupButtons();

    // Every key goes to the game window first, then to the workspace's own
    // keys, before the focused control sees it.
    new vx::KeyPreview(this, [this](QKeyEvent* e) { return vx::passKeyToGameWindow(e) || FormKeyPress(e); });

    // After the selection itself has changed: a mouse press makes the item
    // current first and selects it afterwards.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &ListWorkspace::selectionChanged);

    if (vx::state().GameF) {
        QMdiArea* mdi = vx::state().GameF->mdiArea();
        mdi->addSubWindow(this);
        connect(mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            // Only a change of the active child window counts: a message box
            // that takes the focus for a moment does not re-activate.
            if (!w) return;
            if (w == this && !wasActive_) {
                wasActive_ = true;
                FormActivate();
            } else if (w != this) {
                wasActive_ = false;
            }
        });
    }
    resize(367 + 8, 139 + 30);
}

ListWorkspace::~ListWorkspace() {
    auto& all = liveWorkspaces();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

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
    for (Button hidden : {Remove, Move, Undo, Pick, Done, How}) buttons_[hidden]->hide();
    buttons_[Undo]->setEnabled(false);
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

// ---------------------------------------------------------------- items

int ListWorkspace::count() const { return ListBox1->count(); }

std::string ListWorkspace::itemText(int index) const {
    if (index < 0 || index >= count()) return std::string();
    return vx::fromQt(ListBox1->item(index)->text());
}

int ListWorkspace::itemPicked(int index) const {
    if (index < 0 || index >= count()) return 0;
    return ListBox1->item(index)->data(vx::PickedRole).toInt();
}

void ListWorkspace::setItemPicked(int index, int picked) {
    if (index < 0 || index >= count()) return;
    ListBox1->item(index)->setData(vx::PickedRole, picked);
}

void ListWorkspace::setItemText(int index, const std::string& text) {
    if (index < 0 || index >= count()) return;
    const QString t = storedText(text);
    if (t.isEmpty()) return;
    ListBox1->item(index)->setText(t);
    relayout();
}

bool ListWorkspace::isMarker(int index) const {
    return index >= 0 && index < count() && vx::isParagraphMarker(ListBox1->item(index)->text());
}

bool ListWorkspace::addItem(const std::string& text, int picked) { return insertItem(count(), text, picked); }

bool ListWorkspace::insertItem(int index, const std::string& text, int picked) {
    const QString t = storedText(text);
    if (t.isEmpty()) return false;
    auto* item = new QListWidgetItem(t);
    item->setData(vx::PickedRole, picked);
    item->setData(vx::ItemIdRole, ++lastItemId_);
    ++programmaticSelection_;
    ListBox1->insertItem(std::clamp(index, 0, count()), item);
    --programmaticSelection_;
    return true;
}

void ListWorkspace::deleteItem(int index) {
    if (index < 0 || index >= count()) return;
    ++programmaticSelection_;
    delete ListBox1->takeItem(index);
    --programmaticSelection_;
}

void ListWorkspace::clearItems() {
    ++programmaticSelection_;
    ListBox1->clear();
    --programmaticSelection_;
}

int ListWorkspace::selectedIndex() const {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= count() || !ListBox1->item(row)->isSelected()) return -1;
    return row;
}

void ListWorkspace::setSelectedIndex(int index) {
    ++programmaticSelection_;
    if (index < 0 || index >= count()) {
        ListBox1->setCurrentRow(-1);
        ListBox1->clearSelection();
    } else {
        ListBox1->setCurrentRow(index);
    }
    --programmaticSelection_;
}

void ListWorkspace::swapItems(int a, int b) {
    QListWidgetItem* x = ListBox1->item(a);
    QListWidgetItem* y = ListBox1->item(b);
    const QString tx = x->text();
    const QVariant px = x->data(vx::PickedRole);
    const QVariant ix = x->data(vx::ItemIdRole);
    x->setText(y->text());
    x->setData(vx::PickedRole, y->data(vx::PickedRole));
    x->setData(vx::ItemIdRole, y->data(vx::ItemIdRole));
    y->setText(tx);
    y->setData(vx::PickedRole, px);
    y->setData(vx::ItemIdRole, ix);
}

void ListWorkspace::relayout() { ListBox1->doItemsLayout(); }

// ---------------------------------------------------------------- configuration

void ListWorkspace::setButtonVisible(Button b, bool visible) { buttons_[b]->setVisible(visible); }

bool ListWorkspace::buttonVisible(Button b) const { return buttons_[b]->isVisibleTo(Panel1); }

void ListWorkspace::setUndoEnabled(bool enabled) { buttons_[Undo]->setEnabled(enabled); }
bool ListWorkspace::undoEnabled() const { return buttons_[Undo]->isEnabled(); }
void ListWorkspace::setDoneEnabled(bool enabled) { buttons_[Done]->setEnabled(enabled); }

void ListWorkspace::setButtonBarVisible(bool visible) { Panel1->setVisible(visible); }
bool ListWorkspace::buttonBarVisible() const { return Panel1->isVisibleTo(body_); }

bool ListWorkspace::hintBarVisible() const { return Panel2->isVisibleTo(body_); }

void ListWorkspace::setListEnabled(bool enabled) { ListBox1->setEnabled(enabled); }

void ListWorkspace::setDraggable(bool draggable, int cursor) {
    draggable_ = draggable;
    dragCursor_ = cursor;
}

void ListWorkspace::setWindowColour(const QColor& colour) {
    QPalette pal = body_->palette();
    pal.setColor(QPalette::Window, colour);
    body_->setPalette(pal);
}

void ListWorkspace::setIconResource(const QString& name) {
    const QIcon icon = vx::resourceIcon(name);
    if (!icon.isNull()) setWindowIcon(icon);
}

void ListWorkspace::focusList() { ListBox1->setFocus(Qt::OtherFocusReason); }

void ListWorkspace::bringToFront() {
    if (isMinimized()) showNormal();
    raise();
    if (mdiArea()) mdiArea()->setActiveSubWindow(this);
}

void ListWorkspace::sendToBack() { lower(); }

void ListWorkspace::minimise() { showMinimized(); }

void ListWorkspace::restore() { showNormal(); }

void ListWorkspace::ShowEditButtons() {
    buttons_[Add]->show();
    buttons_[Edit]->show();
    buttons_[How]->show();
    if (this == vx::state().ParagraphNotepad) {
        buttons_[Done]->show();
    } else {
        buttons_[Undo]->hide();
        buttons_[Done]->hide();
    }
}

std::string ListWorkspace::howTextToShow() const {
    if (HowText.find(HowPrefix) == std::string::npos) return HowText;
    std::vector<std::string> names;
    if (buttonVisible(Edit)) names.push_back("Edit");
    if (buttonVisible(Remove)) names.push_back("Remove");
    if (buttonVisible(Move)) names.push_back("Move");
    std::string text = HowPrefix;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += names[i] + ", ";
        if (names.size() >= 2 && i == names.size() - 2) text += "or ";
    }
    // The last name's ", " goes; with no name only the prefix's own blank,
    // so the sentence still reads "... using buttons.".
    text.erase(names.empty() ? text.size() - 1 : text.size() - 2);
    return text + " buttons.";
}

// ---------------------------------------------------------------- window events

void ListWorkspace::FormActivate() {
    if (this == vx::state().WritingNotepad) buttons_[Remove]->setIcon(moveOutPicture());
    // A move that was going on when the window lost the focus could
    // otherwise be ended only by the mouse or Done: end it altogether.
    endMove();
    bool hasMarker = false;
    for (int i = 0; i < count(); ++i) hasMarker = hasMarker || isMarker(i);
    if (hasMarker && !isMarker(count() - 1) && buttonBarVisible()) addItem("\xB6");
}

void ListWorkspace::FormResize() {
    // Every item is measured again for the new width. Items are stored
    // trimmed; one that is not (set from outside) is trimmed here.
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = ListBox1->item(i);
        const QString text = it->text();
        if (!text.isEmpty() && text.front().unicode() > 0x20 && text.back().unicode() > 0x20) continue;
        const QString t = storedText(vx::fromQt(text));
        if (!t.isEmpty()) it->setText(t);
    }
    relayout();
}

void ListWorkspace::closeEvent(QCloseEvent* event) {
    if (!CloseAllowed && !vx::terminating()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void ListWorkspace::CloseWorkspace() {
    CloseAllowed = true;
    auto& s = vx::state();
    for (QPointer<ListWorkspace>* ref : {&s.PreBox, &s.WritingNotepad, &s.ParagraphNotepad})
        if (*ref == this) *ref = nullptr;
    emit workspaceClosed();
    close();
    vx::processPendingEvents();
}

bool ListWorkspace::FormKeyPress(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_Z) {
        if (undoEnabled()) UndoBClick();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (moveInProgress()) endMove();
        else if (buttonVisible(Pick)) PickBClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape && buttonVisible(Done) && buttons_[Done]->isEnabled()) {
        DoneBClick();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- messages

void ListWorkspace::refuse(const QString& text, const QString& caption, bool toList) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, vx::state().GameF);
    box.exec();
    if (toList) focusList();
    else setFocus(Qt::OtherFocusReason);
}

bool ListWorkspace::moveCheck() {
    if (!buttons_[Move]->isChecked()) return false;
    refuse("Press Enter to end Move.", "Move in progress", false);
    return true;
}

void ListWorkspace::endMove() {
    MoveFrom = -1;
    buttons_[Move]->setChecked(false);
    Panel2->hide();
}

ListWorkspace* ListWorkspace::otherNotepad() const {
    auto& s = vx::state();
    if (this == s.ParagraphNotepad) return s.WritingNotepad;
    if (this == s.WritingNotepad) return s.ParagraphNotepad;
    return nullptr;
}

// ---------------------------------------------------------------- editing

void ListWorkspace::DeleteBClick() {
    if (moveCheck()) return;
    auto& s = vx::state();
    if (this != s.WritingNotepad && this != s.ParagraphNotepad) return;
    const int sel = selectedIndex();
    if (sel < 0) {
        refuse("Select an item first by clicking on it or using the arrow keys.", "No item selected");
        return;
    }
    ListWorkspace* other = otherNotepad();
    const bool marker = isMarker(sel);
    // Without the other notepad a sentence would be lost on its way.
    if (!marker && !other) return;
    const bool endedWithMarker = isMarker(count() - 1);
    if (!marker) other->addItem(itemText(sel), 0);
    deleteItem(sel);
    // The terminal marker cannot be removed: removing it brings it back.
    // A list left empty has no marker to end with.
    if (endedWithMarker && count() > 0 && !isMarker(count() - 1)) addItem("\xB6");
}

void ListWorkspace::PickBClick() {
    if (moveCheck()) return;
    const int sel = selectedIndex();
    if (sel < 0) {
        refuse("Select an item first by clicking on it or using the arrow keys.", "No item selected");
        return;
    }
    if (itemPicked(sel) == 1) {
        refuse("That item was previously picked.", "Can't select the same item twice");
        return;
    }
    buttons_[Pick]->hide();
    ListWorkspace* paragraph = vx::state().ParagraphNotepad;
    if (this == vx::state().WritingNotepad && paragraph) {
        paragraph->addItem(itemText(sel), 0);
        deleteItem(sel);
        setUndoEnabled(true);
    }
    emit pickPressed(sel);
}

void ListWorkspace::ListBox1DblClick() {
    if (buttonVisible(Pick)) PickBClick();
}

void ListWorkspace::UndoBClick() {
    if (moveCheck()) return;
    auto& s = vx::state();
    ListWorkspace* paragraph = s.ParagraphNotepad;
    if (this == s.WritingNotepad && paragraph && paragraph->count() > 0) {
        const int last = paragraph->count() - 1;
        // Paragraph markers never travel to the other notepad.
        if (!paragraph->isMarker(last)) {
            addItem(paragraph->itemText(last), 0);
            paragraph->deleteItem(last);
        }
    }
    // Nothing is left to take back once only the topic sentence remains.
    if (!paragraph || paragraph->count() <= 1) setUndoEnabled(false);
}

void ListWorkspace::DoneBClick() {
    if (moveInProgress() || buttons_[Move]->isChecked()) endMove();
    buttons_[Pick]->hide();
    buttons_[Done]->hide();
    emit donePressed();
}

void ListWorkspace::withdrawDone() {
    buttons_[Done]->hide();
    emit doneWithdrawn();
}

// ---------------------------------------------------------------- moving

void ListWorkspace::MoveBClick() {
    const int sel = selectedIndex();
    if (sel < 0) {
        buttons_[Move]->setChecked(false);
        refuse("Select an item first by clicking on it or using the arrow keys.", "No item selected");
        return;
    }
    // The focus first: should it activate the window, activation would end
    // the move just begun.
    focusList();
    MoveFrom = sel;
    buttons_[Move]->setChecked(true);  // a second press restarts the move, it never releases it
    Panel2->show();
}

void ListWorkspace::selectionChanged() {
    if (programmaticSelection_ > 0) return;
    ListBox1Click();
}

void ListWorkspace::ListBox1Click() {
    if (vx::inputBoxOpen()) {
        QMessageBox box(QMessageBox::NoIcon, vx::programTitle(),
                        "Close the input box first before trying to select another item.", QMessageBox::Ok,
                        vx::state().GameF);
        box.exec();
        vx::focusInputBoxText();
        return;
    }
    const int cur = selectedIndex();
    if (MoveFrom == -1 || cur < 0 || MoveFrom == cur || MoveFrom >= count()) return;
    const bool wasTerminal = MoveFrom == count() - 1 && isMarker(MoveFrom);
    if (MoveFrom < cur) {
        for (int i = MoveFrom; i <= cur - 1; ++i) swapItems(i, i + 1);
    } else {
        for (int i = MoveFrom; i >= cur + 1; --i) swapItems(i, i - 1);
    }
    // Moving the terminal marker puts a paragraph break where it lands and
    // leaves a new terminal marker.
    if (wasTerminal && !isMarker(MoveFrom)) addItem("\xB6");
    MoveFrom = cur;
    setSelectedIndex(cur);
    relayout();
}

void ListWorkspace::ListBox1MouseUp() {
    if (buttons_[Move]->isChecked()) endMove();
}

// ---------------------------------------------------------------- drag and drop

QMimeData* ListWorkspace::dragMimeData() const {
    auto* mime = new QMimeData;
    mime->setData(MimeType, QByteArray::number(QApplication::applicationPid()) + ':' +
                                QByteArray::number(reinterpret_cast<quintptr>(this)));
    return mime;
}

ListWorkspace* ListWorkspace::dragSource(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(MimeType)) return nullptr;
    const QList<QByteArray> parts = mime->data(MimeType).split(':');
    if (parts.size() != 2 || parts[0].toLongLong() != QApplication::applicationPid()) return nullptr;
    bool ok = false;
    const quintptr id = parts[1].toULongLong(&ok);
    if (!ok) return nullptr;
    for (ListWorkspace* w : liveWorkspaces())
        if (reinterpret_cast<quintptr>(w) == id) return w;
    return nullptr;
}

Qt::DropAction ListWorkspace::ListBox1DragOver(const QMimeData* mime) const {
    ListWorkspace* source = dragSource(mime);
    // Only the lists set up for dragging take drops: the two notepads while
    // sentences travel between them, the paragraph notepad while it is edited.
    if (!source || !draggable_ || !ListBox1->isEnabled()) return Qt::IgnoreAction;
    if (buttonVisible(Move)) return Qt::LinkAction;  // the configured cursor stays
    return source == this ? Qt::MoveAction : Qt::CopyAction;
}

void ListWorkspace::ListBox1DragDrop(ListWorkspace* source, int y) {
    if (!source) return;
    if (source != this) {
        const int sel = source->selectedIndex();
        if (sel < 0 || source->isMarker(sel)) return;
        if (source->itemPicked(sel) == 1) {
            // Told once the drop is over: a message box inside the platform's
            // drag and drop would hold the drag up.
            QTimer::singleShot(0, this, [this] {
                refuse("That item was previously picked.", "Can't select the same item twice");
            });
            return;
        }
        source->buttons_[Pick]->hide();
        addItem(source->itemText(sel), 0);
        source->deleteItem(sel);
        source->setUndoEnabled(true);
        emit source->pickPressed(sel);
        return;
    }
    if (!buttonVisible(Move) || count() == 0) return;
    const int dragged = selectedIndex();
    if (dragged < 0) return;
    int acc = 7;
    int target = count() - 1;
    int top = ListBox1->indexAt(QPoint(1, 1)).row();
    if (top < 0) top = 0;
    const int width = ListBox1->viewport()->width();
    for (int i = top; i < count(); ++i) {
        acc += WorkspaceItemDelegate::itemHeight(ListBox1->item(i)->text(), width, ListBox1->font());
        if (acc > y) {
            target = i;
            break;
        }
    }
    MoveFrom = dragged;
    if (target < MoveFrom && y > 6) ++target;
    setSelectedIndex(target);
    ListBox1Click();
    endMove();
}

void ListWorkspace::setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

void ListWorkspace::startItemDrag() {
    if (selectedIndex() < 0) return;
    QDrag* drag = new QDrag(ListBox1);
    drag->setMimeData(dragMimeData());
    // Own list: cursor 1; another list: cursor 2; a list that is moving
    // its items: the configured cursor (3 for the paragraph notepad).
    const auto setCursor = [drag](Qt::DropAction action, const char* name) {
        const QPixmap pm = vx::resourceCursor(name).pixmap();
        if (!pm.isNull()) drag->setDragCursor(pm, action);
    };
    setCursor(Qt::MoveAction, "CURSOR1");
    setCursor(Qt::CopyAction, "CURSOR2");
    if (dragCursor_ > 0) setCursor(Qt::LinkAction, dragCursor_ == 1 ? "CURSOR1" : dragCursor_ == 2 ? "CURSOR2" : "CURSOR3");
    if (dragRunner()) {
        dragRunner()(drag);
        drag->deleteLater();
    } else {
        drag->exec(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    }
}

// ---------------------------------------------------------------- boxes

void ListWorkspace::PlaceFullWidth() {
    const int top = vx::boxesBottom();
    const int height = vx::gameClientHeight() - top - vx::GameChromeHeight;
    if (isMinimized()) showNormal();
    setGeometry(0, top, vx::gameClientWidth(), std::max(height, 0));
    bringToFront();
}

void ListWorkspace::PlaceHalfWidth(Side side) {
    const int top = vx::boxesBottom();
    const int height = vx::gameClientHeight() - top - vx::GameChromeHeight;
    const int half = vx::gameClientWidth() / 2 - 1;
    if (isMinimized()) showNormal();
    setGeometry(side == Side::Left ? 0 : half, top, half, std::max(height, 0));
}

void ListWorkspace::AddBClick() {
    if (moveCheck()) return;
    if (vx::itemInputBoxOpen()) {
        QApplication::beep();
        vx::raiseItemInputBox();
        return;
    }
    QPointer<ListWorkspace> self(this);
    vx::openItemInputBox("Add - " + vx::fromQt(windowTitle()), nullptr);
    if (!vx::waitItemInputBox()) return;
    const std::string text = vx::finishItemInputBox();
    if (!self) return;
    if (!text.empty()) addItem(text, 0);
    takeFocusBack();
}

void ListWorkspace::EditBClick() {
    if (moveCheck()) return;
    const int sel = selectedIndex();
    if (sel < 0) {
        refuse("Select an item to edit.", "No text selected");
        return;
    }
    if (vx::itemInputBoxOpen()) {
        QApplication::beep();
        vx::raiseItemInputBox();
        return;
    }
    if (isMarker(sel)) {
        refuse("You cannot edit a paragraph marker.", vx::programTitle());
        return;
    }
    // Remove, Move and dragging stay usable while the box is open: the
    // answer goes back only to the very item that was edited.
    const qulonglong edited = ListBox1->item(sel)->data(vx::ItemIdRole).toULongLong();
    const std::string original = itemText(sel);
    QPointer<ListWorkspace> self(this);
    vx::openItemInputBox("Edit - " + vx::fromQt(windowTitle()), &original);
    if (!vx::waitItemInputBox()) return;
    const std::string text = vx::finishItemInputBox();
    if (!self) return;
    takeFocusBack();
    if (text.empty()) return;
    for (int i = 0; i < count(); ++i) {
        if (ListBox1->item(i)->data(vx::ItemIdRole).toULongLong() == edited) {
            setItemText(i, text);
            return;
        }
    }
}

void ListWorkspace::takeFocusBack() {
    // Closing the item input box leaves the focus to whichever window the
    // area picks next; the student goes on here, with the keys in the list.
    if (vx::terminating()) return;
    if (mdiArea()) mdiArea()->setActiveSubWindow(this);
    focusList();
}

void ListWorkspace::UsingBClick() {
    if (moveCheck()) return;
    vx::showHowToUseBox(howTextToShow());
}
