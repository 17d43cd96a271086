/*
 * Turns the paragraph notepad's sentences into running text and lays it out in a box below the
 * other boxes. ShowParagraphDraft lets pending events run on the way, and these can destroy the
 * box, so it is checked through a QPointer before it is used again.
 */
#include "ui/screens/draft_view.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QTextEdit>

#include "core/paragraph_model.h"
#include "core/text.h"
#include "platform/wait.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/workspace_boxes.h"

namespace vx {

std::string paragraphDraftText(const std::vector<std::string>& items) {
    std::string text = "    ";
    // For "A.", marker, "B.", marker this ends at 3: the last marker is dropped, the one between
    // stays.
    std::size_t end = items.size();  // one past the last sentence
    while (end > 0 && isParagraphMarkerText(items[end - 1])) --end;
    for (std::size_t i = 0; i < end; ++i) {
        if (isParagraphMarkerText(items[i])) text += "\\\\    ";
        else text += " " + items[i];
    }
    return text;
}


}  // namespace vx

void ShowParagraphDraft(InstructionBox* box) {
    if (!box) return;
    QPointer<InstructionBox> guard(box);
    box->Panel1->hide();
    box->setBoxColor(QColor(0, 128, 128));
    box->setWindowTitle("Paragraph Draft");
    const vx::Session& s = box->session();
    const int top = vx::boxesBottom(s.screens);
    box->setGeometry(0, top, vx::gameClientWidth(s.screens) * 2 / 3, box->height());
    vx::processPendingEvents();
    if (!guard) return;
    ShowBoxText(box, vx::paragraphDraftText(s.lesson.paragraph.paragraph().texts()));
    if (!guard) return;
    const int available = vx::gameClientHeight(s.screens) - top - vx::GameChromeHeight;
    if (box->height() > available) {
        // A box starting below the client area has negative room, which becomes height 0.
        box->resize(box->width(), std::max(available, 0));
        box->Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->Panel4->hide();
        box->Memo->viewport()->update();
    }
    vx::processPendingEvents();
}
