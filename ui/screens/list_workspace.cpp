/*
 * Builds and runs a child window whose rows mirror an item list. Buttons, keys and double clicks
 * lead to handlers that change the list or its model, not the rows; the list announces the change,
 * and the slots connected in follow() repeat it in ListBox1. Answers to a lesson step leave as
 * signals such as pickPressed and donePressed. Code that changes rows or the selection by itself
 * raises programmaticSelection_ meanwhile, so that it is not taken for the student. A running move
 * makes the editing handlers refuse through moveCheck(), while Enter, Done or a fresh activation
 * ends it.
 */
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

#include "core/text.h"
#include "platform/fonts.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/messages.h"
#include "ui/screens/key_preview.h"
#include "ui/screens/list_workspace_internal.h"
#include "ui/screens/workspace_boxes.h"
#include "ui/screens/workspace_delegate.h"

namespace {

const char* const DefaultHowPrefix = "Use arrow keys or mouse to select an item before using ";
// Shown in the bar below the list, which starts hidden and is hidden again by endMove().
const char* const MoveHint =
    "Use arrow keys to move item to a new position and press Enter, or use mouse to drag item to a new position.";

}  // namespace

// ---------------------------------------------------------------- the window

ListWorkspace::ListWorkspace(vx::Session& session, vx::ItemList& items, QWidget* parent)
    : QMdiSubWindow(parent), session_(session), items_(&items) {
    setUp();
}

// items_ is initialised from ownItems_, which works because the header declares ownItems_ first;
// members are built in declaration order, whatever the order written here.
ListWorkspace::ListWorkspace(vx::Session& session, QWidget* parent)
    : QMdiSubWindow(parent), session_(session), ownItems_(std::make_unique<vx::ItemList>()),
      items_(ownItems_.get()) {
    setUp();
}

// Shared by both constructors, which must have set items_ already: the last step, follow(), reads
// the list and fills the rows.
void ListWorkspace::setUp() {
    // The destructor takes this entry out again, so the registry holds no pointer to a destroyed
    // workspace.
    vx::liveWorkspaces().push_back(this);
    // FormCreate
    HowPrefix = DefaultHowPrefix;
    HowText = HowPrefix;
    CloseAllowed = false;

    // An accepted close destroys the window. closeEvent() therefore decides about its lifetime as
    // well as its visibility.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(vx::designFont("MS Sans Serif", 11, false));

    // The panels and the list are made without a layout parent of their own; adding them to this
    // layout makes them children of body_, and setWidget() below hands body_ to the window.
    // Nothing here needs deleting by hand.
    body_ = new QWidget;
    // Without the fill, the palette colour set by setWindowColour() would not be painted.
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
    // The stretch of 1 gives the list whatever height the two fixed bars leave, and all of it
    // while both are hidden.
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
    new vx::KeyPreview(this, [this](QKeyEvent* e) { return vx::passKeyToGameWindow(session_.screens, e) || FormKeyPress(e); });

    // After the selection itself has changed: a mouse press makes the item
    // current first and selects it afterwards.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &ListWorkspace::selectionChanged);

    // Without a game window the workspace stays outside any child window area, and activation is
    // not tracked.
    if (session_.screens.GameF) {
        QMdiArea* mdi = session_.screens.GameF->mdiArea();
        mdi->addSubWindow(this);
        connect(mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            // Only a change of the active child window counts: a message box
            // that takes the focus for a moment does not re-activate.
            if (!w) return;
            // FormActivate() runs on the change from inactive to active. If this window is active,
            // a null activation comes and then this window again, wasActive_ is still true and
            // nothing runs; had another window been named in between, it would run.
            if (w == this && !wasActive_) {
                wasActive_ = true;
                FormActivate();
            } else if (w != this) {
                wasActive_ = false;
            }
        });
    }
    resize(367 + 8, 139 + 30);
    follow();
}

// Fills the rows before connecting, so items already present are shown once and later ones arrive
// through the signals. From then on row i stands for item i. Runs again when a destroyed list has
// been replaced.
void ListWorkspace::follow() {
    for (int i = 0; i < items_->count(); ++i) itemInserted(i);
    connect(items_, &vx::ItemList::inserted, this, &ListWorkspace::itemInserted);
    connect(items_, &vx::ItemList::removed, this, &ListWorkspace::itemRemoved);
    connect(items_, &vx::ItemList::changed, this, [this](int row) {
        // Compared before showItem() overwrites the old row text. A change of the picked state
        // alone leaves the text as it was and needs no new layout.
        const bool sameText = ListBox1->item(row)->text() == vx::toQt(items_->text(row));
        showItem(row);
        if (!sameText) relayout();
    });
    connect(items_, &vx::ItemList::rearranged, this, &ListWorkspace::itemsRearranged);
    connect(items_, &vx::ItemList::cleared, this, &ListWorkspace::itemsCleared);
    // A list that goes before its view (the lesson ending under it) leaves
    // the view an empty list of its own.
    connect(items_, &QObject::destroyed, this, [this] {
        // When destroyed is emitted, the ItemList part of the old object is already gone, so
        // items_ must be pointed elsewhere before anything reads it. Clearing the rows comes
        // second, since selection handling set off by it may ask for count(), and follow() last
        // connects the new list.
        ownItems_ = std::make_unique<vx::ItemList>();
        items_ = ownItems_.get();
        itemsCleared();
        follow();
    });
}

// Members are destroyed after this body but before the QObject base drops its connections. Without
// the disconnect, the end of ownItems_ would still reach the destroyed handler, which would assign
// a new list to the member being torn down.
ListWorkspace::~ListWorkspace() {
    // Its own list goes with it: nothing is left to follow.
    disconnect(items_, nullptr, this, nullptr);
    auto& all = vx::liveWorkspaces();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// ---------------------------------------------------------------- items

int ListWorkspace::count() const { return items_->count(); }

std::string ListWorkspace::itemText(int index) const { return items_->text(index); }

int ListWorkspace::itemPicked(int index) const { return items_->picked(index); }

bool ListWorkspace::isMarker(int index) const { return items_->isMarker(index); }

// Copies text and picked state from the list into an existing row; a row that does not exist is
// ignored.
void ListWorkspace::showItem(int row) {
    QListWidgetItem* item = ListBox1->item(row);
    if (!item) return;
    item->setText(vx::toQt(items_->text(row)));
    item->setData(vx::PickedRole, items_->picked(row));
}

// Inserting can shift the current row and so signal a selection change. The guard is a counter
// rather than a flag, so guarded changes may nest.
void ListWorkspace::itemInserted(int index) {
    auto* item = new QListWidgetItem(vx::toQt(items_->text(index)));
    item->setData(vx::PickedRole, items_->picked(index));
    ++programmaticSelection_;
    ListBox1->insertItem(index, item);
    --programmaticSelection_;
}

// takeItem() gives the row to the caller, so it has to be deleted here. Taking out the current row
// makes Qt choose another, which the guard keeps from counting as the student's choice.
void ListWorkspace::itemRemoved(int index) {
    ++programmaticSelection_;
    delete ListBox1->takeItem(index);
    --programmaticSelection_;
}

// Both ends are included: 1 and 4 rewrite four rows. The row objects stay in place and get new
// contents, so the selection remains at its row number and does not travel with the item.
void ListWorkspace::itemsRearranged(int first, int last) {
    for (int row = first; row <= last; ++row) showItem(row);
    relayout();
}

void ListWorkspace::itemsCleared() {
    ++programmaticSelection_;
    ListBox1->clear();
    --programmaticSelection_;
}

// Qt keeps the current row apart from the selection, so a current row that is not selected gives
// -1. The check against count() covers the moment when the list has already shrunk but the row is
// still there: with 3 items and 4 rows, row 3 gives -1.
int ListWorkspace::selectedIndex() const {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= count() || !ListBox1->item(row)->isSelected()) return -1;
    return row;
}

// Any index outside the list, not just -1, clears both the current row and the selection.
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

// An unknown name yields a null icon and leaves the present one standing.
void ListWorkspace::setIconResource(const QString& name) {
    const QIcon icon = vx::resourceIcon(name);
    if (!icon.isNull()) setWindowIcon(icon);
}

void ListWorkspace::focusList() { ListBox1->setFocus(Qt::OtherFocusReason); }

// raise() changes the stacking alone; activation needs the separate call to the area, and that in
// turn can run FormActivate().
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
    if (role() == vx::ListRole::Sentences) buttons_[Remove]->setIcon(vx::moveOutPicture());
    // A move that was going on when the window lost the focus could
    // otherwise be ended only by the mouse or Done: end it altogether.
    endMove();
    if (buttonBarVisible()) items_->endWithMarker();
}

// Every item is measured again for the new width.
void ListWorkspace::FormResize() { relayout(); }

// The student's attempts to close are ignored. The event passes once CloseWorkspace() has set
// CloseAllowed, or while the program is terminating.
void ListWorkspace::closeEvent(QCloseEvent* event) {
    if (!CloseAllowed && !vx::terminating()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// The order matters: CloseAllowed must be set before close(), or closeEvent() would refuse it, and
// the session's references are cleared before the signal, so its receivers no longer find this
// window there. Processing events may destroy the object, so nothing may use a member after that
// call, here or in the caller.
void ListWorkspace::CloseWorkspace() {
    CloseAllowed = true;
    for (QPointer<ListWorkspace>* ref :
         {&session_.screens.PreBox, &session_.screens.WritingNotepad, &session_.screens.ParagraphNotepad})
        if (*ref == this) *ref = nullptr;
    emit workspaceClosed();
    close();
    vx::processPendingEvents();
}

// Runs for keys the game window did not use; true keeps the key from the focused control. Ctrl+Z
// and Enter are swallowed even when there is nothing to undo or pick, whereas Escape passes on
// unless Done is visible and enabled.
bool ListWorkspace::FormKeyPress(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_Z) {
        if (undoEnabled()) UndoBClick();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A move takes precedence: Enter puts an end to it and does not pick the item as well.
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
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, session_.screens.GameF);
    box.exec();
    // exec() blocks until the box is closed; only then can the focus be put back, into the list
    // or, as for a refused action during a move, onto the window.
    if (toList) focusList();
    else setFocus(Qt::OtherFocusReason);
}

// True tells the caller to stop, the student having been told why. It goes by the Move button, not
// by MoveFrom, so a pressed button blocks even while no item is being moved.
bool ListWorkspace::moveCheck() {
    if (!buttons_[Move]->isChecked()) return false;
    refuse("Press Enter to end Move.", "Move in progress", false);
    return true;
}

// Resets the three marks of a move together; with no move going on it changes nothing, so callers
// need not ask first.
void ListWorkspace::endMove() {
    MoveFrom = -1;
    buttons_[Move]->setChecked(false);
    Panel2->hide();
}

// ---------------------------------------------------------------- editing

void ListWorkspace::DeleteBClick() {
    if (moveCheck()) return;
    if (role() != vx::ListRole::Sentences && role() != vx::ListRole::Paragraph) return;
    const int sel = selectedIndex();
    if (sel < 0) {
        refuse("Select an item first by clicking on it or using the arrow keys.", "No item selected");
        return;
    }
    // The row is not touched here: it disappears when the list announces the removal.
    model()->removeFromNotepad(*items_, sel);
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
    // Hidden before anything is announced, because Enter and double click both test this button: a
    // second pick cannot follow until it is shown again.
    buttons_[Pick]->hide();
    // Only a sentence picked while the paragraph is open is carried over and can be undone; in
    // other cases the signal is the whole effect.
    if (role() == vx::ListRole::Sentences && model()->paragraph().isOpen()) {
        vx::carryItem(*items_, sel, model()->paragraph());
        setUndoEnabled(true);
    }
    emit pickPressed(sel);
}

void ListWorkspace::ListBox1DblClick() {
    if (buttonVisible(Pick)) PickBClick();
}

void ListWorkspace::UndoBClick() {
    if (moveCheck()) return;
    if (role() == vx::ListRole::Sentences) model()->takeBackLast();
    // Nothing is left to take back once only the topic sentence remains.
    if (!model() || !model()->canTakeBack()) setUndoEnabled(false);
}

// Ends a move instead of refusing like the other buttons. Hiding Done before the signal also stops
// Escape from answering a second time.
void ListWorkspace::DoneBClick() {
    if (moveInProgress() || buttons_[Move]->isChecked()) endMove();
    buttons_[Pick]->hide();
    buttons_[Done]->hide();
    emit donePressed();
}

// Sends a signal of its own, so that a waiting step can tell being called off from being answered.
void ListWorkspace::withdrawDone() {
    buttons_[Done]->hide();
    emit doneWithdrawn();
}

// ---------------------------------------------------------------- boxes

void ListWorkspace::PlaceFullWidth() {
    // The window takes what lies below the boxes. With a client height of 600 and boxes reaching
    // to 150, that is 450 less GameChromeHeight, and never below 0 if the boxes leave no space.
    const int top = vx::boxesBottom(session_.screens);
    const int height = vx::gameClientHeight(session_.screens) - top - vx::GameChromeHeight;
    if (isMinimized()) showNormal();
    setGeometry(0, top, vx::gameClientWidth(session_.screens), std::max(height, 0));
    bringToFront();
}

// Client width 800 gives a half of 399: the left window covers 0 to 398, the right one starts at
// 399 and ends at 797. Unlike PlaceFullWidth() this does not activate the window, so placing a
// pair leaves the active one alone.
void ListWorkspace::PlaceHalfWidth(Side side) {
    const int top = vx::boxesBottom(session_.screens);
    const int height = vx::gameClientHeight(session_.screens) - top - vx::GameChromeHeight;
    const int half = vx::gameClientWidth(session_.screens) / 2 - 1;
    if (isMinimized()) showNormal();
    setGeometry(side == Side::Left ? 0 : half, top, half, std::max(height, 0));
}

void ListWorkspace::AddBClick() {
    if (moveCheck()) return;
    // One item input box serves the session, so a second request brings the open one forward
    // instead of starting another.
    if (vx::itemInputBoxOpen(session_.screens)) {
        QApplication::beep();
        vx::raiseItemInputBox(session_.screens);
        return;
    }
    QPointer<ListWorkspace> self(this);
    vx::openItemInputBox(session_, "Add - " + vx::fromQt(windowTitle()), nullptr);
    const vx::Answer answer = vx::waitItemInputBox(session_.screens);
    if (answer == vx::Answer::Terminating) return;
    const std::string text = vx::finishItemInputBox(session_.screens);
    if (!self) return;
    // Cancelling or confirming an empty text adds nothing. The new row comes from the list's
    // announcement.
    if (answer == vx::Answer::Ok && !text.empty()) items_->append(text);
    takeFocusBack();
}

void ListWorkspace::EditBClick() {
    if (moveCheck()) return;
    const int sel = selectedIndex();
    if (sel < 0) {
        refuse("Select an item to edit.", "No text selected");
        return;
    }
    if (vx::itemInputBoxOpen(session_.screens)) {
        QApplication::beep();
        vx::raiseItemInputBox(session_.screens);
        return;
    }
    if (isMarker(sel)) {
        refuse("You cannot edit a paragraph marker.", vx::programTitle(session_));
        return;
    }
    // Remove, Move and dragging stay usable while the box is open: the
    // answer goes back only to the very item that was edited.
    const quint64 edited = items_->id(sel);
    // The box receives a pointer to this copy, which lives until the wait is over, whatever
    // happens to the list meanwhile.
    const std::string original = itemText(sel);
    QPointer<ListWorkspace> self(this);
    vx::openItemInputBox(session_, "Edit - " + vx::fromQt(windowTitle()), &original);
    const vx::Answer answer = vx::waitItemInputBox(session_.screens);
    if (answer == vx::Answer::Terminating) return;
    const std::string text = vx::finishItemInputBox(session_.screens);
    if (!self) return;
    takeFocusBack();
    // The row is looked up anew by id: if item 2 was being edited and item 0 was removed
    // meanwhile, the text goes to row 1. An empty answer leaves the old text.
    if (answer == vx::Answer::Ok && !text.empty()) items_->setText(items_->indexOf(edited), text);
}

void ListWorkspace::takeFocusBack() {
    // Closing the item input box leaves the focus to whichever window the
    // area picks next; the student goes on here, with the keys in the list.
    if (vx::terminating()) return;
    // Activation comes first because it may move the focus itself; the list has to get it last.
    if (mdiArea()) mdiArea()->setActiveSubWindow(this);
    focusList();
}
