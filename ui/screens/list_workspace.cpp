#include "ui/screens/list_workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QScrollBar>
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
#include "ui/screens/list_workspace_internal.h"
#include "ui/screens/workspace_boxes.h"
#include "ui/screens/workspace_delegate.h"

namespace {

constexpr int MaxItemLength = 512;

const char* const DefaultHowPrefix = "Use arrow keys or mouse to select an item before using ";
const char* const MoveHint =
    "Use arrow keys to move item to a new position and press Enter, or use mouse to drag item to a new position.";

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

}  // namespace

// ---------------------------------------------------------------- the window

ListWorkspace::ListWorkspace(QWidget* parent) : QMdiSubWindow(parent) {
    vx::liveWorkspaces().push_back(this);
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
    auto& all = vx::liveWorkspaces();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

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

// ---------------------------------------------------------------- window events

void ListWorkspace::FormActivate() {
    if (this == vx::state().WritingNotepad) buttons_[Remove]->setIcon(vx::moveOutPicture());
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
    const vx::Answer answer = vx::waitItemInputBox();
    if (answer == vx::Answer::Terminating) return;
    const std::string text = vx::finishItemInputBox();
    if (!self) return;
    if (answer == vx::Answer::Ok && !text.empty()) addItem(text, 0);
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
    const vx::Answer answer = vx::waitItemInputBox();
    if (answer == vx::Answer::Terminating) return;
    const std::string text = vx::finishItemInputBox();
    if (!self) return;
    takeFocusBack();
    if (answer != vx::Answer::Ok || text.empty()) return;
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
