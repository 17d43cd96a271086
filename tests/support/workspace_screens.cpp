/*
 * Registers three list workspaces as screens for the scripted student and builds the answers it
 * gives there. Recognition looks up vxtest::screens() afresh at each poll and yields null until
 * the workspace shows the button to be pressed. An answer is a closure run later with the
 * recognised screen: it casts that widget to the type it needs, reports through Student::fail when
 * something is missing, and otherwise sends clicks or keys.
 */
#include "support/workspace_screens.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "support/session.h"
#include "support/student.h"
#include "support/student_input.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace vxtest {

void addWorkspaceScreens() {
    // The initialiser of a function-local static runs once, so repeated calls register no screen
    // twice.
    static const bool added = [] {
        Student::addScreen("PreBox", 50, []() -> QWidget* {
            ListWorkspace* w = vxtest::screens().PreBox;
            return w && w->buttonBarVisible() && w->buttonVisible(ListWorkspace::Pick) ? w : nullptr;
        });
        Student::addScreen("WritingNotepad", 50, []() -> QWidget* {
            ListWorkspace* w = vxtest::screens().WritingNotepad;
            return w && !w->isMinimized() && w->buttonVisible(ListWorkspace::Pick) ? w : nullptr;
        });
        Student::addScreen("ParagraphNotepad", 50, []() -> QWidget* {
            ListWorkspace* w = vxtest::screens().ParagraphNotepad;
            return w && w->buttonBarVisible() && w->buttonVisible(ListWorkspace::Done) ? w : nullptr;
        });
        return true;
    }();
    (void)added;
}

namespace {
// Gives the first match when several items read the same, and -1 when none does or the list is
// empty.
int indexOf(ListWorkspace* w, const std::string& text) {
    for (int i = 0; i < w->count(); ++i)
        if (w->itemText(i) == text) return i;
    return -1;
}

}  // namespace

// Clicks the item that reads `text`, then the workspace's Pick button.
Action pickItem(const std::string& text) {
    return [text](QWidget* screen) {
        auto* w = qobject_cast<ListWorkspace*>(screen);
        const int i = w ? indexOf(w, text) : -1;
        if (i < 0) {
            Student::fail(QString("no item \"%1\" to pick").arg(QString::fromStdString(text)));
            return;
        }
        QListWidget* list = w->list();
        // visualItemRect is in viewport coordinates, so the click must go to the viewport, not to
        // the list itself. It comes before Pick so that the item is chosen by then.
        clickAt(list->viewport(), list->visualItemRect(list->item(i)).center());
        clickAt(w->button(ListWorkspace::Pick));
    };
}

Action pressWorkspaceDone() {
    return [](QWidget* screen) {
        auto* w = qobject_cast<ListWorkspace*>(screen);
        if (!w) return Student::fail("no workspace to press Done in");
        clickAt(w->button(ListWorkspace::Done));
    };
}

Action pressBoxDone() {
    return [](QWidget* screen) {
        auto* box = qobject_cast<InstructionBox*>(screen);
        // A disabled button would swallow the click silently; failing here names the cause.
        if (!box || !box->DoneB->isEnabled()) return Student::fail("no enabled Done button in the input box");
        clickAt(box->DoneB);
    };
}

// The sentence start stays; the student types the rest after it.
Action finishSentence(const QString& rest) {
    return [rest](QWidget* screen) {
        auto* box = qobject_cast<InstructionBox*>(screen);
        QWidget* memo = box ? vx::focusInputBox(vxtest::screens(), box) : nullptr;
        if (!memo) return Student::fail("no input box to finish the sentence in");
        // Ctrl+End puts the cursor behind the existing sentence start, wherever focusing left it.
        pressKey(memo, Qt::Key_End, Qt::ControlModifier);
        typeText(memo, rest);
        pressKey(memo, Qt::Key_Return);
    };
}

}  // namespace vxtest
