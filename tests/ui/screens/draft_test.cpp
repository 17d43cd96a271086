/*
 * Checks how the items of the paragraph notepad become draft text, and how the draft box shows
 * that text. The parameterized cases pass plain lists to vx::paragraphDraftText and need no
 * window. The DraftView cases fill a notepad on the game window, enter a box in the DraftBox role
 * and run ShowParagraphDraft on it. In the lists, M separates one paragraph from the next.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QScrollBar>

#include "list_workspace_support.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/screens/draft_view.h"
#include "ui/screens/instruction_box.h"

using vxtest::M;
using Strings = std::vector<std::string>;

namespace {

struct DraftCase {
    const char* name;
    Strings items;
    std::string draft;
};
void PrintTo(const DraftCase& c, std::ostream* os) { *os << c.name; }

class DraftText : public ::testing::TestWithParam<DraftCase> {};

TEST_P(DraftText, IsBuiltFromTheParagraphNotepad) {
    EXPECT_EQ(vx::paragraphDraftText(GetParam().items), GetParam().draft);
}

// A paragraph is four blanks, then one blank and the text for each sentence, so "A.", "B." gives
// five blanks before "A.". Two backslashes in the string part the paragraphs. An empty paragraph
// between two markers keeps its four blanks, while markers at the end add nothing.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, DraftText,
    ::testing::Values(DraftCase{"one_paragraph", {"A.", "B."}, "     A. B."},
                      DraftCase{"two_paragraphs", {"A.", M, "B."}, "     A.\\\\     B."},
                      DraftCase{"trailing_markers_left_out", {"A.", "B.", M, M}, "     A. B."},
                      DraftCase{"two_markers_in_a_row", {"A.", M, M, "B."}, "     A.\\\\    \\\\     B."},
                      DraftCase{"empty_notepad", {}, "    "},
                      DraftCase{"only_markers", {M, M}, "    "}),
    [](const auto& info) { return std::string(info.param.name); });

class DraftView : public vxtest::Workspaces {
protected:
    // The instruction box needs no text here; the draft is placed by its bottom edge.
    void SetUp() override {
        Workspaces::SetUp();
        auto* ib = new InstructionBox(vxtest::session());
        vxtest::screens().InstructionBox = ib;
        ib->setGeometry(0, 0, game->mdiArea()->viewport()->width(), 125);
    }
    InstructionBox* draftBox() {
        auto* box = new InstructionBox(vxtest::session());
        vxtest::screens().DraftBox = box;
        return box;
    }
};

TEST_F(DraftView, ShowsTheParagraphsUnderTheBoxesTwoThirdsWide) {
    make(vxtest::screens().ParagraphNotepad, {"A.", M, "B.", M});
    InstructionBox* box = draftBox();
    ShowParagraphDraft(box);
    InstructionBox* ib = vxtest::screens().InstructionBox;
    EXPECT_EQ(box->windowTitle(), "Paragraph Draft");
    EXPECT_EQ(box->boxColor(), QColor(0, 128, 128));
    EXPECT_TRUE(box->Panel1->isHidden());
    EXPECT_EQ(box->geometry().topLeft(), QPoint(0, ib->y() + ib->height()));
    // Multiplying first matters in whole numbers: 1000 * 2 / 3 is 666, while 2 / 3 alone is 0.
    EXPECT_EQ(box->width(), game->mdiArea()->viewport()->width() * 2 / 3);
    EXPECT_EQ(box->displayLines(), QStringList({"     A.", "", "     B."}));
}

TEST_F(DraftView, ALongDraftIsCutToTheRoomAndScrolls) {
    std::vector<std::string> many;
    // Forty paragraphs with an empty line between them make 79 lines, far more than the window has
    // room for.
    for (int i = 0; i < 40; ++i) {
        many.push_back("Sentence number " + std::to_string(i) + ".");
        many.push_back(M);
    }
    make(vxtest::screens().ParagraphNotepad, many);
    InstructionBox* box = draftBox();
    ShowParagraphDraft(box);
    const int room = game->mdiArea()->viewport()->height() - box->y();
    EXPECT_EQ(box->height(), room);
    EXPECT_TRUE(box->Panel4->isHidden());
    EXPECT_TRUE(box->Memo->verticalScrollBar()->isVisible());
    EXPECT_GT(box->Memo->verticalScrollBar()->maximum(), 0);
}

TEST_F(DraftView, WithoutAParagraphNotepadTheDraftIsEmpty) {
    InstructionBox* box = draftBox();
    ShowParagraphDraft(box);
    EXPECT_EQ(box->textLines(), QStringList({"    "}));
}

}  // namespace
