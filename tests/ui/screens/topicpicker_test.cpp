/*
 * Drives the topic picker through real mouse and key events and then checks the lesson state, the
 * open windows and the instruction box. The fixture points the shared session at a test program
 * folder and puts up an instruction box. threeTopics() then fills that folder and opens a picker
 * whose choice goes to the interpreter. A chosen file therefore shows up in
 * vxtest::session().lesson, while windows are found through vxtest::screens(). The TopicFiles test
 * opens no window and checks the file listing directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "boxes_support.h"
#include "core/course_file.h"
#include "core/text.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "ui/session/session.h"
#include "ui/lesson/interpreter.h"
#include "ui/screens/topic_picker.h"
#include "ui/screens/workspace_boxes.h"

using vxtest::waitUntil;

namespace {

class TopicPicker : public vxtest::GameWindowTest {
protected:
    void SetUp() override {
        vxtest::GameWindowTest::SetUp();
        // Must be set before LoadTopics() runs, because the topic files are written under this
        // same folder.
        vxtest::session().settings.ProgramDir = dirs.programDir().toStdString();
        // The lesson's instruction box, whose OK the picker's closing hides.
        instruction = box(vxtest::screens().InstructionBox);
        ShowBoxText(instruction, "Pick the topic you like best.");
        // The game window's Topic button, enabled by the choice.
        topicButton = game->TopicB;
        // The button has to start disabled, or finding it enabled after a choice would prove
        // nothing. A fatal failure here also keeps the test body from running.
        ASSERT_FALSE(topicButton->isEnabled());
    }
    // Lays the file out as the picker reads it: line one is the topic, line two the help behind a
    // "?", and the rest is left for the lesson.
    void writeTopic(const char* name, const char* topic, const char* help) {
        dirs.writeProgramFile(name, QByteArray(topic) + "\r\n?" + help + "\r\nline three\r\nline four\r\n");
    }
    // Three topics, in name order a, b, c; and files that are no topics.
    TopicPickerDialog* threeTopics() {
        // Written as b, a, c so that creation order differs from the name order the pages must
        // have.
        writeTopic("b.thm", "My best friend", "Think of what you do together.");
        writeTopic("a.thm", "A day at the beach", "Think of sounds and smells.");
        // The single byte E9 is an accented e in the course's one-byte text. The hex escape ends
        // before "s", which is no hex digit.
        writeTopic("c.thm", "Caf\xE9s in town", "Think of the people.");
        dirs.writeProgramFile("notes.txt", "not a topic\r\n");
        // A folder with a topic's extension must not become a page, so the count below stays 3.
        QDir(dirs.programDir()).mkdir("folder.thm");
        auto* picker = new TopicPickerDialog(vxtest::session());
        // As the lesson's "//choose from" does.
        QObject::connect(picker, &TopicPickerDialog::topicChosen, picker,
                         [](const std::string& name) { vx::Interpreter(vxtest::session()).openTopic(name); });
        // EXPECT, since gtest's ASSERT macros need a function returning void and this one returns
        // the picker.
        EXPECT_EQ(picker->LoadTopics(), 3);
        picker->bringToFront();
        return picker;
    }
    vxtest::TestDirs dirs;
    InstructionBox* instruction = nullptr;
    QAbstractButton* topicButton = nullptr;
};

TEST_F(TopicPicker, WindowAsDesigned) {
    auto* picker = new TopicPickerDialog(vxtest::session());
    EXPECT_EQ(vxtest::screens().TopicPicker.data(), picker);
    EXPECT_EQ(picker->windowTitle(), "Pick a topic");
    EXPECT_EQ(picker->widget()->size(), QSize(492, 311));
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(picker->BitBtn1->text(), "&Yes");
    EXPECT_EQ(picker->BitBtn1->geometry(), QRect(8, 0, 75, 25));
    EXPECT_EQ(picker->BitBtn2->text(), "Hel&p on topic");
    EXPECT_EQ(picker->BitBtn2->geometry(), QRect(88, 0, 97, 25));
    // LoadTopics() is not called in this test, so this one page is there from construction.
    EXPECT_EQ(picker->PageControl1->count(), 1);
    EXPECT_EQ(picker->PageControl1->tabText(0), "Topic 1");
    EXPECT_TRUE(game->mdiArea()->subWindowList().contains(picker));
}

TEST_F(TopicPicker, OnePagePerTopicFileInNameOrder) {
    TopicPickerDialog* picker = threeTopics();
    ASSERT_EQ(picker->pageCount(), 3);
    const char* names[] = {"a.thm", "b.thm", "c.thm"};
    const char* topics[] = {"A day at the beach", "My best friend", "Caf\xE9s in town"};
    const char* helps[] = {"Think of sounds and smells.", "Think of what you do together.", "Think of the people."};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(picker->PageControl1->tabText(i), QString("Topic %1").arg(i + 1));
        const auto& p = picker->page(i);
        EXPECT_EQ(p.fileName, names[i]);
        EXPECT_EQ(p.nameLabel->text(), names[i]);
        EXPECT_TRUE(p.nameLabel->isHidden());
        // The stored help line has lost the "?" that marks it in the file.
        EXPECT_EQ(p.helpLine, helps[i]);
        EXPECT_TRUE(p.helpLabel->isHidden());
        EXPECT_EQ(p.memo->toPlainText(), vx::toQt(std::string(topics[i])));
        EXPECT_TRUE(p.memo->isReadOnly());
    }
}

TEST_F(TopicPicker, EnterOnTheSecondPageLoadsItsFile) {
    TopicPickerDialog* picker = threeTopics();
    // Tracks the window's deletion; the plain pointer must not be used once Enter has closed the
    // picker.
    QPointer<TopicPickerDialog> alive(picker);
    QTest::mouseClick(picker->PageControl1->tabBar(), Qt::LeftButton, {},
                      picker->PageControl1->tabBar()->tabRect(1).center());
    ASSERT_EQ(picker->PageControl1->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    auto& s = vxtest::session();
    ASSERT_TRUE(s.lesson.TopicFile);
    EXPECT_EQ(s.lesson.TopicFileName, "b.thm");
    EXPECT_EQ(s.lesson.TopicText, "My best friend");
    // The topic and help lines are already consumed, so the lesson goes on reading at the third
    // line.
    EXPECT_EQ(s.lesson.TopicFile->CurrentLine(), "line three");
    EXPECT_TRUE(topicButton->isEnabled());
    EXPECT_TRUE(vxtest::screens().TopicPicker.isNull());
    EXPECT_TRUE(instruction->answered());
    // The screens' pointer is cleared at once, but the window object itself may go later, hence
    // the wait.
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

TEST_F(TopicPicker, ClickingTheTopicTextThenEnterPressesYes) {
    TopicPickerDialog* picker = threeTopics();
    QTextEdit* memo = picker->page(0).memo;
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    // If the memo kept the focus, the Enter below would go to it and not to the picker's Yes
    // button.
    EXPECT_NE(QApplication::focusWidget(), memo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(vxtest::session().lesson.TopicFileName, "a.thm");
    EXPECT_TRUE(vxtest::screens().TopicPicker.isNull());
}

TEST_F(TopicPicker, HelpOnTopicTwiceLeavesOneCentredHelpBox) {
    TopicPickerDialog* picker = threeTopics();
    // The help box must show this text of the lesson step, not the help line from the topic's
    // file.
    vxtest::session().lesson.StepHelp = "Choose the topic you know most about.";
    QTest::mouseClick(picker->BitBtn2, Qt::LeftButton);
    QPointer<InstructionBox> first = vxtest::screens().HelpBox;
    picker->BitBtn2->setFocus();
    QTest::keyClick(picker->BitBtn2, Qt::Key_Return);
    InstructionBox* help = vxtest::screens().HelpBox;
    ASSERT_TRUE(help);
    EXPECT_NE(help, first.data());
    // Wait for the replaced box to be gone before counting, or it could still be listed as a
    // second "Help" window.
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    int helpBoxes = 0;
    for (QMdiSubWindow* w : game->mdiArea()->subWindowList())
        if (w->windowTitle() == "Help") ++helpBoxes;
    EXPECT_EQ(helpBoxes, 1);
    EXPECT_EQ(help->width(), 600);
    EXPECT_EQ(help->x(), (vx::gameWidth(vxtest::screens()) - 600) / 2);
    EXPECT_EQ(help->y(), (vx::gameClientHeight(vxtest::screens()) - help->height()) / 2);
    EXPECT_EQ(help->boxColor(), QColor(255, 255, 0));
    EXPECT_EQ(help->textColor(), QColor(Qt::black));
    EXPECT_EQ(help->textLines(), QStringList{"Choose the topic you know most about."});
    EXPECT_FALSE(vxtest::screens().TopicPicker.isNull()) << "help leaves the picker open";
}

// Closing without a choice still answers the instruction box, but leaves TopicFile empty.
TEST_F(TopicPicker, ClosingByTheProgramEndsTheWaitWithoutATopic) {
    QPointer<TopicPickerDialog> picker = threeTopics();
    picker->close();
    EXPECT_TRUE(vxtest::screens().TopicPicker.isNull());
    EXPECT_TRUE(instruction->answered());
    EXPECT_FALSE(vxtest::session().lesson.TopicFile);
    EXPECT_TRUE(waitUntil([&] { return picker.isNull(); }));
}

TEST_F(TopicPicker, PageTextSizeFollowsTheGameWindow) {
    TopicPickerDialog* picker = threeTopics();
    picker->setPageFontSize(10);
    // The expected pixels match points at 96 per inch: 10 * 96 / 72 = 13.3 gives 13, and 12 gives
    // 16.
    for (int i = 0; i < picker->pageCount(); ++i) EXPECT_EQ(picker->page(i).memo->font().pixelSize(), 13);
    picker->setPageFontSize(12);
    EXPECT_EQ(picker->page(2).memo->font().pixelSize(), 16);
    EXPECT_TRUE(picker->page(2).memo->font().bold());
}

TEST(TopicFiles, NamesEndingInThmInByteOrder) {
    vxtest::TestDirs dirs;
    // The extension counts in either case, but "thm" has no dot and "x.thm.bak" ends otherwise, so
    // both are left out.
    for (const char* name : {"zoo.thm", "Apple.THM", "mid.thm", "readme.txt", "thm", "x.thm.bak"})
        dirs.writeProgramFile(name, "x\r\n");
    QDir(dirs.programDir()).mkdir("dir.thm");
    EXPECT_EQ(vx::topicFileNames(dirs.programDir().toStdString()),
              (std::vector<std::string>{"Apple.THM", "mid.thm", "zoo.thm"}));
}

}  // namespace

namespace {

// The pages are walked from the keyboard like a list: Up and Down as Left
// and Right, Home and End to the first and last topic.
TEST_F(TopicPicker, ArrowsHomeAndEndWalkThePages) {
    TopicPickerDialog* picker = threeTopics();
    struct Step {
        Qt::Key key;
        int page;
    };
    // Each step starts from the page the last one left. The third Down stays on 2 and the final Up
    // stays on 0, so the ends do not wrap round.
    const Step steps[] = {{Qt::Key_End, 2}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2},
                          {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0}};
    for (const Step& step : steps) {
        // The focus widget is asked for anew at each step, as turning a page may move the focus.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(picker->PageControl1->currentIndex(), step.page) << QKeySequence(step.key).toString().toStdString();
    }
    // Enter takes the page the walk ended on, page 0, which is a.thm.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(vxtest::session().lesson.TopicFileName, "a.thm");
}

}  // namespace
