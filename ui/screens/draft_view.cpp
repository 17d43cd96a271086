#include "ui/screens/draft_view.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QTextEdit>

#include "core/text.h"
#include "platform/wait.h"
#include "ui/app/session.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"
#include "ui/screens/workspace_boxes.h"

namespace vx {

namespace {
bool isMarkerText(const std::string& t) {
    return t.size() == 1 && static_cast<unsigned char>(t[0]) == ParagraphMarkerByte;
}
}  // namespace

std::string paragraphDraftText(const std::vector<std::string>& items) {
    std::string text = "    ";
    std::size_t end = items.size();  // one past the last sentence
    while (end > 0 && isMarkerText(items[end - 1])) --end;
    for (std::size_t i = 0; i < end; ++i) {
        if (isMarkerText(items[i])) text += "\\\\    ";
        else text += " " + items[i];
    }
    return text;
}

std::string paragraphDraftText(const ListWorkspace* notepad) {
    std::vector<std::string> items;
    if (notepad)
        for (int i = 0; i < notepad->count(); ++i) items.push_back(notepad->itemText(i));
    return paragraphDraftText(items);
}

}  // namespace vx

void ShowParagraphDraft(InstructionBox* box) {
    if (!box) return;
    QPointer<InstructionBox> guard(box);
    box->Panel1->hide();
    box->setBoxColor(QColor(0, 128, 128));
    box->setWindowTitle("Paragraph Draft");
    const int top = vx::boxesBottom();
    box->setGeometry(0, top, vx::gameClientWidth() * 2 / 3, box->height());
    vx::processPendingEvents();
    if (!guard) return;
    ShowBoxText(box, vx::paragraphDraftText(vx::screens().ParagraphNotepad.data()));
    if (!guard) return;
    const int available = vx::gameClientHeight() - top - vx::GameChromeHeight;
    if (box->height() > available) {
        box->resize(box->width(), std::max(available, 0));
        box->Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->Panel4->hide();
        box->Memo->viewport()->update();
    }
    vx::processPendingEvents();
}

void ShowParagraphDraft() { ShowParagraphDraft(vx::screens().DraftBox.data()); }
