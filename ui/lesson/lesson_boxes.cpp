/*
 * Puts the lesson's windows behind free functions, so that the steps can work with a box role or a
 * pointer instead of the window classes. The session's Screens keeps one guarded reference per
 * role: newBox fills it through boxRef, and closeInputBox and closeBox clear it. During a replay
 * closeInputBox and newBox pass one spare input box back and forth, until dropSpareInputBox closes
 * it. The functions for the picker, the list workspaces and the publishing menu work on the same
 * Screens, and closeWorkspaces also closes the lesson's lists behind the windows.
 */
#include "ui/lesson/lesson_boxes.h"

#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "core/text.h"
#include "platform/wait.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/lesson/file_error_report.h"
#include "ui/lesson/interpreter.h"
#include "ui/lesson/lesson_screens.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/draft_view.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"
#include "ui/screens/topic_picker.h"


namespace vx {

// Returns the reference itself, not the box, so a caller can set or clear the role through it. The
// return after the switch serves only a value outside the enum.
QPointer<InstructionBox>& boxRef(Screens& screens, BoxRole role) {
    switch (role) {
    case BoxRole::Instruction: return screens.InstructionBox;
    case BoxRole::Input: return screens.InputBox;
    case BoxRole::ItemInput: return screens.ItemInputBox;
    case BoxRole::Help: return screens.HelpBox;
    case BoxRole::Topic: return screens.TopicBox;
    case BoxRole::Draft: return screens.DraftBox;
    case BoxRole::Resume: return screens.ResumeBox;
    case BoxRole::HowToUse: return screens.HowToUseBox;
    }
    return screens.InstructionBox;
}

// The role's reference is overwritten, not closed: a caller that wants the previous box of the
// role gone has to close it first.
InstructionBox* newBox(Session& s, BoxRole role) {
    Screens& screens = s.screens;
    InstructionBox* box = nullptr;
    // Only a replay puts an input box aside (closeInputBox), and its end
    // drops it (dropSpareInputBox).
    if (role == BoxRole::Input && screens.SpareInputBox) {
        box = screens.SpareInputBox;
        // Emptied as the box goes back into use, so that one box is not both spare and current,
        // and the next closeInputBox finds room to put it aside again.
        screens.SpareInputBox = nullptr;
        RenewBox(box);
    } else {
        box = new InstructionBox(s);
    }
    boxRef(screens, role) = box;
    return box;
}

// The reference is cleared before the box is closed or put aside, so code that runs meanwhile
// already finds no input box.
void closeInputBox(Session& s) {
    QPointer<InstructionBox>& ref = boxRef(s.screens, BoxRole::Input);
    InstructionBox* box = ref;
    ref = nullptr;
    if (!box) return;
    // There is room for one spare. With the place taken, or outside a replay, the box is closed
    // for good.
    if (!s.lesson.Replaying || s.screens.SpareInputBox) {
        CloseBox(box);
        return;
    }
    if (PutBoxAside(box)) s.screens.SpareInputBox = box;
}

void dropSpareInputBox(Screens& screens) {
    if (InstructionBox* spare = screens.SpareInputBox) CloseBox(spare);
    screens.SpareInputBox = nullptr;
}

void showBoxText(InstructionBox* box, const std::string& text) { ShowBoxText(box, text); }
void makeInputBox(InstructionBox* box) { MakeInputBox(box); }
void setBoxLines(InstructionBox* box, int lines) { SetBoxLines(box, lines); }
std::string inputText(InstructionBox* box) { return GetInputText(box); }

void setInputText(InstructionBox* box, const std::string& text) { SetInputText(box, text); }

// A missing box gives a null button, so the caller needs to test only the result, as
// ShowParagraphStep does.
QWidget* okButton(InstructionBox* box) { return box ? box->PressB : nullptr; }
QWidget* buttonBar(InstructionBox* box) { return box ? box->Panel1 : nullptr; }
void setBoxCaption(InstructionBox* box, const QString& caption) { box->setWindowTitle(caption); }
QString boxCaption(InstructionBox* box) { return box->windowTitle(); }
std::string boxText(InstructionBox* box) { return box ? fromQt(box->Memo->toPlainText()) : std::string(); }

void setBoxColours(InstructionBox* box, const QColor& background, const QColor& text) {
    box->setBoxColor(background);
    box->setTextColor(text);
}

void setBoxWidth(InstructionBox* box, int width) {
    // QRect::setWidth moves the right edge alone: the box keeps its left, top and height.
    QRect g = box->geometry();
    g.setWidth(width);
    box->setGeometry(g);
}

void showCancelButton(InstructionBox* box) { box->CancelB->show(); }
void setStayOnTop(InstructionBox* box) {
    // Qt hides a window when its flags change, so the box has to be shown again afterwards.
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->show();
    box->raise();
}
QRect boxGeometry(InstructionBox* box) { return box->geometry(); }
void setBoxGeometry(InstructionBox* box, const QRect& geometry) { box->setGeometry(geometry); }

void bringBoxToFront(InstructionBox* box) {
    box->raise();
    // A hidden OK would take the focus back when shown again, away from the
    // text the student is about to type into.
    if (!box->PressB->isHidden()) box->PressB->setFocus();
}

QWidget* focusInputBox(Screens& screens, InstructionBox* box) {
    if (!box) return nullptr;
    // The subwindow is activated before its text area gets the focus, so that the keyboard follows
    // into the box the student is to use.
    if (vx::LessonWindow* game = screens.GameF) game->mdiArea()->setActiveSubWindow(box);
    box->Memo->setFocus();
    return box->Memo;
}

void closeBox(QPointer<InstructionBox>& ref) {
    if (InstructionBox* box = ref) CloseBox(box);
    ref = nullptr;
}

void closeHelpBox(Screens& screens) {
    // Goes through the window's own close() and leaves the reference alone, unlike closeBox.
    if (InstructionBox* help = screens.HelpBox) help->close();
}

void closeAllBoxes(Screens& screens) {
    // The spare box belongs to no role, so the loop below would not reach it.
    dropSpareInputBox(screens);
    for (BoxRole r : {BoxRole::Instruction, BoxRole::Help, BoxRole::Input, BoxRole::ItemInput, BoxRole::Topic,
                      BoxRole::Draft, BoxRole::Resume, BoxRole::HowToUse})
        closeBox(boxRef(screens, r));
}

InstructionBox* createHelpLikeBox(Session& s, BoxRole role, const QColor& colour, const QString& caption,
                                  const std::string& text) {
    InstructionBox* box = newBox(s, role);
    box->setBoxColor(colour);
    setBoxCaption(box, caption);
    setBoxWidth(box, 600);
    // Lets the new width take effect before the text is put in.
    processPendingEvents();
    ShowBoxText(box, text);
    box->setTextColor(QColor(0, 0, 0));
    return box;
}

// --- topic picker ---

TopicPickerDialog* createTopicPicker(Session& s) {
    auto* picker = new TopicPickerDialog(s, fileErrorReporter(s));
    s.screens.TopicPicker = picker;
    return picker;
}

void addTopicPage(TopicPickerDialog* picker, int n, const std::string& fileName, const std::string& topicText,
                  const std::string& topicHelp) {
    picker->addTopicPage(n, fileName, topicText, topicHelp);
}

void setPickerGeometry(TopicPickerDialog* picker, const QRect& geometry, int pointSize) {
    picker->setGeometry(geometry);
    picker->setPageFontSize(pointSize);
}

void focusPicker(TopicPickerDialog* picker) { picker->bringToFront(); }

void closePicker(Screens& screens) {
    // The reference is left for the picker to clear as it closes, since waitForTopicChoice ends on
    // exactly that.
    if (TopicPickerDialog* p = screens.TopicPicker) p->close();
}

// --- list workspaces ---

void minimiseParagraphNotepad(Screens& screens, bool minimise) {
    ListWorkspace* pn = screens.ParagraphNotepad;
    if (!pn) return;
    if (minimise) pn->minimise();
    else pn->restore();
}

void prepareParagraphNotepadForEditing(Screens& screens) {
    ListWorkspace* pn = screens.ParagraphNotepad;
    if (!pn) return;
    pn->setButtonVisible(ListWorkspace::Remove, true);
    pn->setButtonVisible(ListWorkspace::Move, true);
    pn->setDraggable(true, 3);
}

void withdrawParagraphNotepadDone(Session& s) { LessonScreens(s).withdrawDone(s.screens.ParagraphNotepad); }

void closeWorkspaces(Session& s) {
    for (QPointer<ListWorkspace>* ref :
         {&s.screens.PreBox, &s.screens.WritingNotepad, &s.screens.ParagraphNotepad}) {
        if (*ref) (*ref)->CloseWorkspace();
        *ref = nullptr;
    }
    // Closed after the windows, because each workspace was built on one of these lists.
    s.lesson.paragraph.closeAll();
}

// --- publishing phase ---

void showDraft(Session& s) {
    // A draft box that is still open is filled again in place, so calling this twice does not open
    // a second one.
    if (!s.screens.DraftBox) newBox(s, BoxRole::Draft);
    ShowParagraphDraft(s.screens.DraftBox);
    setBoxCaption(s.screens.DraftBox, "Paragraph");
}

// Only the width of `geometry` is handed to the menu. The menu is also the context object of the
// connection below, so the connection ends with it; the handler holds `s` by reference, so the
// session has to outlive the menu.
bool openPublishing(Session& s, const QRect& geometry) {
    PublishingMenuWindow* menu = vx::openPublishingMenu(s, geometry.width());
    if (!menu) return false;
    // The lesson opened the menu: its New Topic starts the lesson's script again.
    QObject::connect(menu, &PublishingMenuWindow::newTopicRequested, menu, [&s] { Interpreter(s).beginNewTopic(); });
    return true;
}

void focusPublishingMenu(Screens& screens) {
    if (PublishingMenuWindow* m = screens.PublishingMenu) {
        m->raise();
        m->setFocus();
    }
}

void closePublishing(Screens& screens) { vx::closePublishingMenu(screens); }

}  // namespace vx
