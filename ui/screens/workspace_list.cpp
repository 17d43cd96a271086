#include "ui/screens/list_workspace.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/fonts.h"
#include "ui/screens/workspace_delegate.h"

// The list inside a workspace: its look, and the mouse, keys and drops it
// hands on to its workspace.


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

// An entering drag is answered as a moving one (QDragEnterEvent is one).
void WorkspaceList::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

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
