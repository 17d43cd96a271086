#include "ui/screens/list_workspace.h"

#include <QApplication>
#include <QDrag>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "resources/resources.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/messages.h"
#include "ui/screens/list_workspace_internal.h"
#include "ui/screens/workspace_boxes.h"
#include "ui/screens/workspace_delegate.h"

// Moving items: by the Move button and the arrow keys, or by dragging within
// a list and between the two notepads.

namespace {

const char* const MimeType = "application/x-vexum-list-item";

ListWorkspace::DragRunner& dragRunner() {
    static ListWorkspace::DragRunner runner;
    return runner;
}

}  // namespace

namespace vx {

// Every workspace alive, so a drop can tell a workspace's list from anything
// else that carries our payload.
std::vector<ListWorkspace*>& liveWorkspaces() {
    static std::vector<ListWorkspace*> all;
    return all;
}

}  // namespace vx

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
    if (vx::inputBoxOpen(session_.screens)) {
        QMessageBox box(QMessageBox::NoIcon, vx::programTitle(session_),
                        "Close the input box first before trying to select another item.", QMessageBox::Ok,
                        session_.screens.GameF);
        box.exec();
        vx::focusInputBoxText(session_.screens);
        return;
    }
    const int cur = selectedIndex();
    if (MoveFrom == -1 || cur < 0 || MoveFrom == cur || MoveFrom >= count()) return;
    items_->moveItem(MoveFrom, cur);
    MoveFrom = cur;
    setSelectedIndex(cur);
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
    for (ListWorkspace* w : vx::liveWorkspaces())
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
        vx::carryItem(source->items(), sel, *items_);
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
