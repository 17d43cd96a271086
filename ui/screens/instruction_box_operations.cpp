#include "ui/screens/instruction_box.h"

#include <QPointer>
#include <QPushButton>
#include <QFrame>
#include <QTextBlock>
#include <QTextLayout>

#include "core/box_text.h"
#include "core/text.h"
#include "platform/wait.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box_internal.h"
#include "ui/screens/spell_check.h"
#include "ui/screens/workspace_boxes.h"

// What the lesson does with a box: fill it with text, turn it into an input
// box, size it by lines, read and set its answer, close it.

namespace {

constexpr int InputLimit = 512;

}  // namespace

void ShowBoxText(InstructionBox* box, const std::string& text) {
    if (!box) return;
    QPointer<InstructionBox> alive(box);
    vx::Session& s = box->session();
    // While a replay catches up, nobody sees the box: its pending events wait
    // for the replay's next pass, and it is sized once.
    const bool offScreen = s.lesson.Replaying;
    auto passEvents = [&] {
        if (!offScreen) vx::processPendingEvents();
        return !alive.isNull();
    };
    if (box == s.screens.InstructionBox) box->move(0, 0);
    if (vx::smallGameWindow(s.screens)) {
        box->setFontPoints(10);
        if (!passEvents()) return;
    }

    QStringList lines;
    for (const std::string& line : vx::formatBoxText(text, s.lesson.Response)) lines << vx::toQt(line);
    box->Memo->setPlainText(lines.join(QLatin1Char('\n')));
    box->Memo->document()->setModified(false);
    box->Memo->moveCursor(QTextCursor::Start);
    if (box->isMinimized()) box->showNormal();
    if (!passEvents()) return;

    // Sized twice: the second time the wrapping is that of the final size.
    box->layOutText();
    if (!passEvents()) return;
    if (!offScreen) box->layOutText();

    // The help box sits directly above the draft.
    if (box == s.screens.HelpBox && s.screens.DraftBox)
        box->move(box->x(), s.screens.DraftBox->y() - box->height());

    vx::bringToFront(box);
    if (!passEvents()) return;
    box->Memo->viewport()->update();
    box->PressB->show();
    if (!box->Panel1->isHidden()) box->PressB->setFocus(Qt::OtherFocusReason);
    else box->Memo->setFocus(Qt::OtherFocusReason);
}

void MakeInputBox(InstructionBox* box) {
    if (!box) return;
    const vx::Session& s = box->session();
    box->setBoxColor(Qt::white);
    if (vx::smallGameWindow(s.screens)) box->setFontPoints(10);
    box->setTextColor(Qt::black);

    box->Memo->setReadOnly(false);
    box->Memo->setTextInteractionFlags(Qt::TextEditorInteraction);
    box->Memo->setMaxLength(InputLimit);
    box->Memo->viewport()->setCursor(Qt::IBeamCursor);
    box->memoEnterActive_ = false;
    // While a replay catches up nobody types: the check comes with the
    // screens (CheckSpellingOfInputBoxes), and a replay that shows no input
    // box never reads the dictionary.
    if (!s.lesson.Replaying) vx::attachSpellCheck(s.settings, box->Memo);

    if (InstructionBox* ib = s.screens.InstructionBox)
        box->setGeometry(0, ib->y() + ib->height(), ib->width(), ib->height() + ButtonBarHeight);
    else
        box->move(0, 0);

    if (box->isMinimized()) box->showNormal();
    box->setWindowTitle(QStringLiteral("Input"));
    vx::bringToFront(box);
    box->Memo->setFocus(Qt::OtherFocusReason);
    if (box == s.screens.ItemInputBox) box->CancelB->show();
}

void CheckSpellingOfInputBoxes(const vx::Session& session) {
    for (InstructionBox* box : {session.screens.InputBox.data(), session.screens.ItemInputBox.data()})
        if (box && !box->Memo->isReadOnly()) vx::attachSpellCheck(session.settings, box->Memo);
}

void SetBoxLines(InstructionBox* box, int lines) {
    if (!box) return;
    box->setClientHeight(lines * box->lineStep() + box->spare() + ButtonBarHeight +
                         (box->Panel3->isHidden() ? 0 : TitleStripHeight));
}

std::string GetInputText(InstructionBox* box) {
    if (!box) return {};
    // Joining the display lines gives back the typed text: the area wraps
    // at blanks that stay at the end of their line.
    const std::string joined = vx::fromQt(box->displayLines().join(QString()));
    std::string::size_type first = 0;
    std::string::size_type last = joined.size();
    while (first < last && static_cast<unsigned char>(joined[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(joined[last - 1]) <= ' ') --last;
    return joined.substr(first, last - first);
}

void SetInputText(InstructionBox* box, const std::string& text) {
    if (!box) return;
    box->Memo->setPlainText(vx::toQt(text));
    box->Memo->document()->setModified(false);
    box->Memo->moveCursor(QTextCursor::End);
    vx::bringToFront(box);
    box->Memo->setFocus(Qt::OtherFocusReason);
}

void CloseBox(InstructionBox* box) {
    if (!box) return;
    QPointer<InstructionBox> alive(box);
    box->CloseAllowed = true;
    box->close();
    // Destroyed now, unless one of the box's own handlers is still running
    // (the destruction then waits until it has returned).
    if (alive && alive->handlerDepth_ == 0) delete alive.data();
}

namespace vx {

bool smallGameWindow(const Screens& screens) {
    const int width = gameWidth(screens);
    return width > 0 && width <= 648;
}

int pointsToPixels(int points) {
    // Points at 96 dots per inch, rounded to the nearest pixel: 12 -> 16, 10 -> 13.
    return (points * 96 + 36) / 72;
}

QStringList documentLines(const QTextDocument* document) {
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        if (layout == nullptr || layout->lineCount() == 0) {
            lines << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace vx
