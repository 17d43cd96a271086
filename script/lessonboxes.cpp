/*
 * Gives lesson code plain functions to open, fill, read and close the lesson's windows, so that it
 * need not call the window classes itself. Boxes and list workspaces are found through QPointer
 * fields in state(): boxRef turns a role into its field, newBox fills the field and closeBox
 * empties it. A QPointer becomes null when its widget is destroyed, so functions that look a
 * window up there test it before use. Functions that are handed a box differ: some accept null,
 * others use it at once and need a live one.
 */
#include "script/lessonboxes.h"

#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "app/game.h"
#include "app/state.h"
#include "platform/text.h"
#include "platform/wait.h"
#include "publishing/pub.h"
#include "script/lessonscreens.h"
#include "screens/draft.h"
#include "screens/scroll.h"
#include "screens/sections.h"
#include "screens/topicpicker.h"


namespace vx {

// Hands out the field itself, not a copy, so that newBox and closeBox can change state() through
// it.
QPointer<TSectionsF1>& boxRef(BoxRole role) {
    auto& s = state();
    switch (role) {
    case BoxRole::Instruction: return s.InstructionBox;
    case BoxRole::Input: return s.InputBox;
    case BoxRole::ItemInput: return s.ItemInputBox;
    case BoxRole::Help: return s.HelpBox;
    case BoxRole::Topic: return s.TopicBox;
    case BoxRole::Draft: return s.DraftBox;
    case BoxRole::Resume: return s.ResumeBox;
    case BoxRole::HowToUse: return s.HowToUseBox;
    }
    // A value that matches no case still needs a reference to return, and gets the instruction
    // box's field.
    return s.InstructionBox;
}

// Overwrites the role's field without closing a box already held there; close that one first, or
// test the field as showDraft does.
TSectionsF1* newBox(BoxRole role) {
    auto* box = new TSectionsF1;
    boxRef(role) = box;
    return box;
}

void showBoxText(TSectionsF1* box, const std::string& text) { ShowBoxText(box, text); }
void makeInputBox(TSectionsF1* box) { MakeInputBox(box); }
void setBoxLines(TSectionsF1* box, int lines) { SetBoxLines(box, lines); }
std::string inputText(TSectionsF1* box) { return GetInputText(box); }

void setInputText(TSectionsF1* box, const std::string& text) { SetInputText(box, text); }

QWidget* okButton(TSectionsF1* box) { return box ? box->PressB : nullptr; }
QWidget* buttonBar(TSectionsF1* box) { return box ? box->Panel1 : nullptr; }
void setBoxCaption(TSectionsF1* box, const QString& caption) { box->setWindowTitle(caption); }
QString boxCaption(TSectionsF1* box) { return box->windowTitle(); }
// A null box reads as empty text, so callers cannot tell it from a box with nothing in it.
std::string boxText(TSectionsF1* box) { return box ? fromQt(box->Memo->toPlainText()) : std::string(); }

void setBoxColours(TSectionsF1* box, const QColor& background, const QColor& text) {
    box->setBoxColor(background);
    box->setTextColor(text);
}

void setBoxWidth(TSectionsF1* box, int width) {
    QRect g = box->geometry();
    // QRect::setWidth moves only the right edge, so the box keeps its position and height.
    g.setWidth(width);
    box->setGeometry(g);
}

void showCancelButton(TSectionsF1* box) { box->CancelB->show(); }
void setStayOnTop(TSectionsF1* box) {
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Qt hides a widget when its window flags change, so the box must be shown again before it is
    // raised.
    box->show();
    box->raise();
}
QRect boxGeometry(TSectionsF1* box) { return box->geometry(); }
void setBoxGeometry(TSectionsF1* box, const QRect& geometry) { box->setGeometry(geometry); }

void bringBoxToFront(TSectionsF1* box) {
    box->raise();
    // A hidden OK would take the focus back when shown again, away from the
    // text the student is about to type into.
    if (!box->PressB->isHidden()) box->PressB->setFocus();
}

// Returns the text field that received the focus, or null without a box.
QWidget* focusInputBox(TSectionsF1* box) {
    if (!box) return nullptr;
    // Activating a subwindow can move the focus, so this comes before the text field asks for it.
    // Without a game window only the focus is set.
    if (TGameF* game = state().GameF) game->mdiArea()->setActiveSubWindow(box);
    box->Memo->setFocus();
    return box->Memo;
}

// Takes the field by reference so that it is empty afterwards, even if the box itself is deleted
// later. An empty field is accepted.
void closeBox(QPointer<TSectionsF1>& ref) {
    if (TSectionsF1* box = ref) CloseBox(box);
    ref = nullptr;
}

// Only asks the window to close; unlike closeBox it does not reset the field here.
void closeHelpBox() {
    if (TSectionsF1* help = state().HelpBox) help->close();
}

void closeAllBoxes() {
    // These are the eight roles boxRef has cases for; a new role must be added in both places.
    for (BoxRole r : {BoxRole::Instruction, BoxRole::Help, BoxRole::Input, BoxRole::ItemInput, BoxRole::Topic,
                      BoxRole::Draft, BoxRole::Resume, BoxRole::HowToUse})
        closeBox(boxRef(r));
}

TSectionsF1* createHelpLikeBox(BoxRole role, const QColor& colour, const QString& caption, const std::string& text) {
    TSectionsF1* box = newBox(role);
    box->setBoxColor(colour);
    setBoxCaption(box, caption);
    setBoxWidth(box, 600);
    // Handlers that run here already find the box in its role's field, at its final width but
    // still without its text.
    processPendingEvents();
    ShowBoxText(box, text);
    box->setTextColor(QColor(0, 0, 0));
    return box;
}

// --- topic picker ---

TPagesDlg* createTopicPicker() {
    auto* picker = new TPagesDlg;
    // waitForTopicChoice watches this field: its wait lasts while the field is set and no replay
    // is running.
    state().TopicPicker = picker;
    return picker;
}

void addTopicPage(TPagesDlg* picker, int n, const std::string& fileName, const std::string& topicText,
                  const std::string& topicHelp) {
    picker->addTopicPage(n, fileName, topicText, topicHelp);
}

void setPickerGeometry(TPagesDlg* picker, const QRect& geometry, int pointSize) {
    picker->setGeometry(geometry);
    picker->setPageFontSize(pointSize);
}

void focusPicker(TPagesDlg* picker) { picker->bringToFront(); }

void closePicker() {
    if (TPagesDlg* p = state().TopicPicker) p->close();
}

// --- list workspaces ---

void minimiseParagraphNotepad(bool minimise) {
    TScrollF* pn = state().ParagraphNotepad;
    if (!pn) return;
    if (minimise) pn->minimise();
    else pn->restore();
}

void prepareParagraphNotepadForEditing() {
    TScrollF* pn = state().ParagraphNotepad;
    if (!pn) return;
    pn->setButtonVisible(TScrollF::Remove, true);
    pn->setButtonVisible(TScrollF::Move, true);
    pn->setDraggable(true, 3);
}

// The notepad may be null, since LessonScreens::withdrawDone tests for it.
void withdrawParagraphNotepadDone() { lessonScreens().withdrawDone(state().ParagraphNotepad); }

// No workspace gives nullopt, while an existing workspace without items gives an empty list. The
// hold file depends on this difference, as it has a block only for a list that existed.
std::optional<std::vector<HoldItem>> preBoxItems() {
    TScrollF* w = state().PreBox;
    if (!w) return std::nullopt;
    std::vector<HoldItem> items;
    for (int i = 0; i < w->count(); ++i) items.push_back({w->itemText(i), w->itemPicked(i)});
    return items;
}

namespace {
// Follows the same rule as preBoxItems: nullopt means no workspace, an empty list means one
// without items.
std::optional<std::vector<std::string>> texts(TScrollF* w) {
    if (!w) return std::nullopt;
    std::vector<std::string> items;
    for (int i = 0; i < w->count(); ++i) items.push_back(w->itemText(i));
    return items;
}
}  // namespace

std::optional<std::vector<std::string>> writingNotepadItems() { return texts(state().WritingNotepad); }
std::optional<std::vector<std::string>> paragraphNotepadItems() { return texts(state().ParagraphNotepad); }

void closeWorkspaces() {
    auto& s = state();
    for (QPointer<TScrollF>* ref : {&s.PreBox, &s.WritingNotepad, &s.ParagraphNotepad}) {
        if (*ref) (*ref)->CloseWorkspace();
        *ref = nullptr;
    }
}

// --- publishing phase ---

void showDraft() {
    auto& s = state();
    // A draft box that is still open is reused. s is a reference to the shared state, so the
    // caption step below sees a box stored here.
    if (!s.DraftBox) newBox(BoxRole::Draft);
    ShowParagraphDraft();
    setBoxCaption(s.DraftBox, "Paragraph");
}

// Only the width of the geometry is used; the result is false when no menu came back.
bool openPublishing(const QRect& geometry) { return vx::openPublishingMenu(geometry.width()) != nullptr; }

void focusPublishingMenu() {
    if (TFPubF* m = state().PublishingMenu) {
        m->raise();
        m->setFocus();
    }
}

void closePublishing() { vx::closePublishingMenu(); }

}  // namespace vx
