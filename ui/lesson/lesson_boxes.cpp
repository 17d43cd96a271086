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

QPointer<InstructionBox>& boxRef(BoxRole role) {
    switch (role) {
    case BoxRole::Instruction: return vx::screens().InstructionBox;
    case BoxRole::Input: return vx::screens().InputBox;
    case BoxRole::ItemInput: return vx::screens().ItemInputBox;
    case BoxRole::Help: return vx::screens().HelpBox;
    case BoxRole::Topic: return vx::screens().TopicBox;
    case BoxRole::Draft: return vx::screens().DraftBox;
    case BoxRole::Resume: return vx::screens().ResumeBox;
    case BoxRole::HowToUse: return vx::screens().HowToUseBox;
    }
    return vx::screens().InstructionBox;
}

namespace {

// While a replay catches up, every replayed answer opens an input box and
// closes it again, unseen: one box serves them all, put aside when closed
// and made new for the next. It goes when the screens show.
QPointer<InstructionBox>& spareInputBox() {
    static QPointer<InstructionBox> spare;
    return spare;
}

}  // namespace

InstructionBox* newBox(BoxRole role) {
    InstructionBox* box = nullptr;
    if (role == BoxRole::Input && session().lesson.Replaying && spareInputBox()) {
        box = spareInputBox();
        spareInputBox() = nullptr;
        RenewBox(box);
    } else {
        box = new InstructionBox;
    }
    boxRef(role) = box;
    return box;
}

void closeInputBox() {
    QPointer<InstructionBox>& ref = boxRef(BoxRole::Input);
    InstructionBox* box = ref;
    ref = nullptr;
    if (!box) return;
    if (!session().lesson.Replaying || spareInputBox()) {
        CloseBox(box);
        return;
    }
    if (PutBoxAside(box)) spareInputBox() = box;
}

void dropSpareInputBox() {
    if (InstructionBox* spare = spareInputBox()) CloseBox(spare);
    spareInputBox() = nullptr;
}

void showBoxText(InstructionBox* box, const std::string& text) { ShowBoxText(box, text); }
void makeInputBox(InstructionBox* box) { MakeInputBox(box); }
void setBoxLines(InstructionBox* box, int lines) { SetBoxLines(box, lines); }
std::string inputText(InstructionBox* box) { return GetInputText(box); }

void setInputText(InstructionBox* box, const std::string& text) { SetInputText(box, text); }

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
    QRect g = box->geometry();
    g.setWidth(width);
    box->setGeometry(g);
}

void showCancelButton(InstructionBox* box) { box->CancelB->show(); }
void setStayOnTop(InstructionBox* box) {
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

QWidget* focusInputBox(InstructionBox* box) {
    if (!box) return nullptr;
    if (vx::LessonWindow* game = screens().GameF) game->mdiArea()->setActiveSubWindow(box);
    box->Memo->setFocus();
    return box->Memo;
}

void closeBox(QPointer<InstructionBox>& ref) {
    if (InstructionBox* box = ref) CloseBox(box);
    ref = nullptr;
}

void closeHelpBox() {
    if (InstructionBox* help = screens().HelpBox) help->close();
}

void closeAllBoxes() {
    for (BoxRole r : {BoxRole::Instruction, BoxRole::Help, BoxRole::Input, BoxRole::ItemInput, BoxRole::Topic,
                      BoxRole::Draft, BoxRole::Resume, BoxRole::HowToUse})
        closeBox(boxRef(r));
}

InstructionBox* createHelpLikeBox(BoxRole role, const QColor& colour, const QString& caption, const std::string& text) {
    InstructionBox* box = newBox(role);
    box->setBoxColor(colour);
    setBoxCaption(box, caption);
    setBoxWidth(box, 600);
    processPendingEvents();
    ShowBoxText(box, text);
    box->setTextColor(QColor(0, 0, 0));
    return box;
}

// --- topic picker ---

TopicPickerDialog* createTopicPicker() {
    auto* picker = new TopicPickerDialog(reportFileError);
    screens().TopicPicker = picker;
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

void closePicker() {
    if (TopicPickerDialog* p = screens().TopicPicker) p->close();
}

// --- list workspaces ---

void minimiseParagraphNotepad(bool minimise) {
    ListWorkspace* pn = screens().ParagraphNotepad;
    if (!pn) return;
    if (minimise) pn->minimise();
    else pn->restore();
}

void prepareParagraphNotepadForEditing() {
    ListWorkspace* pn = screens().ParagraphNotepad;
    if (!pn) return;
    pn->setButtonVisible(ListWorkspace::Remove, true);
    pn->setButtonVisible(ListWorkspace::Move, true);
    pn->setDraggable(true, 3);
}

void withdrawParagraphNotepadDone() { lessonScreens().withdrawDone(screens().ParagraphNotepad); }

void closeWorkspaces() {
    auto& s = session();
    for (QPointer<ListWorkspace>* ref :
         {&vx::screens().PreBox, &vx::screens().WritingNotepad, &vx::screens().ParagraphNotepad}) {
        if (*ref) (*ref)->CloseWorkspace();
        *ref = nullptr;
    }
    s.lesson.paragraph.closeAll();
}

// --- publishing phase ---

void showDraft() {
    if (!vx::screens().DraftBox) newBox(BoxRole::Draft);
    ShowParagraphDraft();
    setBoxCaption(vx::screens().DraftBox, "Paragraph");
}

bool openPublishing(const QRect& geometry) {
    PublishingMenuWindow* menu = vx::openPublishingMenu(vx::session(), geometry.width());
    if (!menu) return false;
    // The lesson opened the menu: its New Topic starts the lesson's script again.
    QObject::connect(menu, &PublishingMenuWindow::newTopicRequested, menu, [] { beginNewTopic(); });
    return true;
}

void focusPublishingMenu() {
    if (PublishingMenuWindow* m = screens().PublishingMenu) {
        m->raise();
        m->setFocus();
    }
}

void closePublishing() { vx::closePublishingMenu(vx::screens()); }

}  // namespace vx
