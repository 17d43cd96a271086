#pragma once
// The list workspace: a child window of the game window showing one list of
// the lesson's paragraph model (ideas, sentences, or the paragraph with its
// markers), with the buttons through which the student picks, adds, edits,
// removes and reorders them. The workspace never keeps items of its own: the
// student's actions are operations on the list, and the rows follow what
// the list announces. Three live during a lesson: the session's PreBox,
// WritingNotepad and ParagraphNotepad. The script engine creates and
// configures them; the student can never close one.
#include <QColor>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "core/paragraph_model.h"
#include "ui/session/session.h"

class QDrag;
class QFrame;
class QLabel;
class QMimeData;
class QToolButton;
class ListWorkspace;

// ListBox1: the list itself. It starts its own drags and hands every drag
// and drop event to its workspace.
// Designed name: TScrollList.
class WorkspaceList : public QListWidget {
    Q_OBJECT
public:
    explicit WorkspaceList(ListWorkspace* workspace);
    ListWorkspace* workspace() const { return workspace_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ListWorkspace* workspace_;
    QPoint pressPos_;
    bool pressOnItem_ = false;
};

// Designed name: TScrollF.
class ListWorkspace : public QMdiSubWindow {
    Q_OBJECT
public:
    enum Button { Add, Edit, Remove, Move, Undo, Pick, Done, How };
    enum class Side { Left, Right };

    // Created inside the MDI area of the session's game window when the
    // game window exists, showing `items` (a list that goes first leaves it
    // an empty list of its own); without a list, a loose list of its own.
    ListWorkspace(vx::Session& session, vx::ItemList& items, QWidget* parent = nullptr);
    explicit ListWorkspace(vx::Session& session, QWidget* parent = nullptr);
    ~ListWorkspace() override;

    // --- the list shown (texts are single-byte) ---
    vx::ItemList& items() const { return *items_; }
    int count() const;
    std::string itemText(int index) const;
    int itemPicked(int index) const;
    bool isMarker(int index) const;
    // -1 when no item is selected.
    int selectedIndex() const;
    // Sets the selection without the student's selection-change handling.
    void setSelectedIndex(int index);

    // --- configuration by the script engine ---
    void setButtonVisible(Button b, bool visible);
    // The button's own visibility, also while the window is minimised or its
    // bar is hidden.
    bool buttonVisible(Button b) const;
    // Hides Done and tells whoever waits on this workspace that the wait is
    // called off (Review leaves the editing step this way).
    void withdrawDone();
    void setUndoEnabled(bool enabled);
    bool undoEnabled() const;
    void setDoneEnabled(bool enabled);
    void setButtonBarVisible(bool visible);
    bool buttonBarVisible() const;
    void setListEnabled(bool enabled);
    // Items can be dragged out of (and within) the list; `cursor` is the
    // drag cursor number (0 the standard one, 3 the funnel).
    void setDraggable(bool draggable, int cursor = 0);
    bool draggable() const { return draggable_; }
    void setWindowColour(const QColor& colour);
    void setIconResource(const QString& name);
    void setHowText(const std::string& text) { HowText = text; }
    void restoreHowText() { HowText = HowPrefix; }
    void focusList();
    // Raises the window and makes it the active child window.
    void bringToFront();
    void sendToBack();
    void minimise();
    void restore();

    // --- layout operations ---
    void PlaceFullWidth();
    void PlaceHalfWidth(Side side);
    void ShowEditButtons();
    // Closes for good; the window is destroyed as soon as events are next
    // processed, and every window reference to it is cleared.
    void CloseWorkspace();

    // The text How shows right now (rebuilt as How does).
    std::string howTextToShow() const;

    // --- handlers (public so the script engine and tests reach them) ---
    void AddBClick();
    void EditBClick();
    void DeleteBClick();
    void MoveBClick();
    void UndoBClick();
    void PickBClick();
    void DoneBClick();
    void UsingBClick();
    void ListBox1DblClick();
    void ListBox1Click();
    void ListBox1MouseUp();
    void FormActivate();
    void FormResize();

    // Drag and drop. The payload names the source workspace; a drag from
    // another program, or from a workspace that no longer exists, is ignored.
    QMimeData* dragMimeData() const;
    static ListWorkspace* dragSource(const QMimeData* mime);
    // The action a drag over this list is accepted with (which chooses the
    // cursor), or Qt::IgnoreAction.
    Qt::DropAction ListBox1DragOver(const QMimeData* mime) const;
    void ListBox1DragDrop(ListWorkspace* source, int y);
    // Starts a drag of the selected item (the list calls it). The drag runs
    // through the runner, QDrag::exec unless a test replaces it.
    void startItemDrag();
    using DragRunner = std::function<void(QDrag*)>;
    static void setDragRunner(DragRunner runner);

    bool moveInProgress() const { return MoveFrom != -1; }
    bool hintBarVisible() const;
    WorkspaceList* list() const { return ListBox1; }
    QToolButton* button(Button b) const;

    int MoveFrom = -1;
    bool CloseAllowed = false;
    std::string HowPrefix;
    std::string HowText;

signals:
    // The student's answers to a waiting step. Pick and a drag out of the
    // list both pick the item at `index` (its place before it moved).
    void pickPressed(int index);
    void donePressed();
    void doneWithdrawn();
    // CloseWorkspace: nothing can be answered here any more.
    void workspaceClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WorkspaceList;
    void setUp();
    // Shows the items of items_ and follows its announcements.
    void follow();
    bool moveCheck();
    void endMove();
    // The rows follow the list.
    void showItem(int row);
    void itemInserted(int index);
    void itemRemoved(int index);
    void itemsRearranged(int first, int last);
    void itemsCleared();
    vx::ParagraphModel* model() const { return items_->model(); }
    vx::ListRole role() const { return items_->role(); }
    void refuse(const QString& text, const QString& caption, bool focusList = true);
    // After the item input box: this workspace active again, the focus in its list.
    void takeFocusBack();
    // The handling of the student changing the selection; the guard keeps
    // the program's own selection changes out of it.
    void selectionChanged();
    // Lays the items out again after their texts changed.
    void relayout();
    void setupButtons();
    bool FormKeyPress(QKeyEvent* event);

    vx::Session& session_;
    QWidget* body_;
    QFrame* Panel1;
    WorkspaceList* ListBox1;
    QFrame* Panel2;
    QLabel* Label1;
    QToolButton* buttons_[8] = {};
    bool draggable_ = false;
    int dragCursor_ = 0;
    int programmaticSelection_ = 0;
    std::unique_ptr<vx::ItemList> ownItems_;
    vx::ItemList* items_;
    bool wasActive_ = false;
};
