/*
 * Checks what leaves the program through the publishing menu: files saved through the save dialog,
 * print jobs, PDF printouts and the content and type size of a printout. The dialogs, the printer
 * check and the write step are replaced by functions the tests set, which note what they were
 * offered and give the student's answer. TearDown removes these replacements, so each test sets
 * the ones it needs. Printing first needs the plugin, then a printer; without a printer the save
 * dialog takes the place of the print dialog.
 */
#include "publishing_menu_fixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/error.h"
#include "platform/fonts.h"
#include "platform/plugins.h"

namespace {

using pubtest::MessageAnswerer;
using pubtest::PublishingMenu;
using pubtest::PublishingWithDraft;

TEST_F(PublishingMenu, SaveWritesThroughTheDialogAndEnablesNewTopic) {
    PublishingMenuWindow* menu = open();
    // Static so that the runner can use them without a capture, while the test changes the answer
    // between presses.
    static QString offered, suffix, answer;
    vx::setSaveDialogRunner([](QWidget*, const QString& initial, const QString& s) {
        offered = initial;
        suffix = s;
        return answer;
    });
    // Cancelled: nothing changes.
    answer.clear();
    menu->SaveB->click();
    // The dialog was still offered the default name although it was then cancelled; the record
    // takes a name only once one is chosen.
    EXPECT_EQ(offered, defaultFile());
    EXPECT_EQ(suffix, "DOC");
    EXPECT_TRUE(wp().empty());
    EXPECT_FALSE(menu->NewPB->isEnabled());

    answer = dirs_.recordDir() + "mine.DOC";
    menu->SaveB->click();
    EXPECT_EQ(wp(), vx::fromQt(answer));
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_TRUE(menu->NewPB->isEnabled());
    // The next save offers the file saved to.
    menu->SaveB->click();
    EXPECT_EQ(offered, answer);
}

TEST_F(PublishingMenu, FailedSaveKeepsTheNameAndLeavesNewTopicDisabled) {
    PublishingMenuWindow* menu = open();
    // A result other than 0 makes that step fail. Only the Write step is hit, so the steps before
    // it go through as usual.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Write ? 28 : 0; });
    EXPECT_THROW(vx::SaveParagraph(vxtest::session(), defaultFile()), vx::VxError);
    // The name is in the record although the write failed, while no partly written file is left
    // under it.
    EXPECT_EQ(wp(), vx::fromQt(defaultFile()));
    EXPECT_FALSE(QFile::exists(defaultFile()));
    // Through the button the error is shown and the handler stops.
    vxtest::session().records.record().paragraphFile.clear();
    MessageAnswerer answers({QMessageBox::Ok});
    // Clicked as the student does, so the error reaches the program's own
    // report at the event boundary.
    QTest::mouseClick(menu->WordB, Qt::LeftButton);
    ASSERT_TRUE(vxtest::waitUntil([&] { return answers.done(); }));
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.startsWith("Unable to write to " + defaultFile()));
    EXPECT_EQ(wp(), vx::fromQt(defaultFile()));
    // The record has a name again, yet New Topic stays disabled: on the open menu it is enabled
    // only after a save has succeeded.
    EXPECT_FALSE(menu->NewPB->isEnabled());
    EXPECT_FALSE(QFile::exists(wp_ + ".started"));
    EXPECT_FALSE(gameClosed());
}

TEST_F(PublishingMenu, PrintShowsPressedWhilePrintingAndPrintsTheCopiesChosen) {
    PublishingMenuWindow* menu = open();
    static int copies = 0;
    static bool pressedDuringDialog = false;
    // Reporting a printer sends the program to the print dialog; without one it would offer to
    // save a PDF.
    vx::setPrintQueueProbe([] { return true; });
    // The runner returns the number of copies, with 0 for a cancelled dialog. The PDF format keeps
    // the test from needing a real printer.
    vx::setPrintDialogRunner([](QPrintDialog& dialog) {
        pressedDuringDialog = vxtest::screens().PublishingMenu->PrintB->isChecked();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        return copies;
    });
    std::vector<int> jobs;
    // Called for each copy, numbered from 1, in time to choose its file: two copies give copy1.pdf
    // and copy2.pdf.
    vx::setPrintJobObserver([&](int copy, QPrinter& printer) {
        jobs.push_back(copy);
        printer.setOutputFileName(dirs_.recordDir() + QStringLiteral("copy%1.pdf").arg(copy));
    });
    copies = 0;  // cancelled
    menu->PrintB->click();
    EXPECT_TRUE(pressedDuringDialog);
    EXPECT_FALSE(menu->PrintB->isChecked());
    EXPECT_TRUE(jobs.empty());
    copies = 2;
    menu->PrintB->click();
    EXPECT_FALSE(menu->PrintB->isChecked());
    EXPECT_EQ(jobs, (std::vector<int>{1, 2}));
    EXPECT_TRUE(QFile::exists(dirs_.recordDir() + "copy2.pdf"));
    // The observer refers to the local list of jobs, so it is removed before that list goes out of
    // scope; TearDown runs only after that.
    vx::setPrintJobObserver({});
}

// Printing lives in a plugin beside the program. Without it the student is
// told, and the button does not stay pressed; the built plugin makes prints.
TEST_F(PublishingMenu, PrintingComesFromThePluginBesideTheProgram) {
    PublishingMenuWindow* menu = open();
    vx::setPrintDialogRunner([](QPrintDialog&) {
        ADD_FAILURE() << "the print dialog was shown without the printing plugin";
        return 0;
    });
    // The program folder of the test holds no plugin, so this list makes the search come up empty.
    vx::setPluginDirs({dirs_.programDir()});
    {
        MessageAnswerer answers({QMessageBox::Ok});
        menu->PrintB->click();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].text, "Printing is not available: the program's printing part is missing. You "
                                          "can save your paragraph instead.");
    }
    EXPECT_FALSE(menu->PrintB->isChecked());
    EXPECT_EQ(vx::createPrintOutput(QStringLiteral("x")), nullptr);
    // The first folder still has no plugin, so the search must go on to the second one.
    vx::setPluginDirs({dirs_.programDir(), vxtest::builtProgramDir()});
    EXPECT_NE(vx::createPrintOutput(QStringLiteral("x")), nullptr);
}

TEST_F(PublishingMenu, WithoutAPrinterTheStudentIsToldAndChoosesWhereThePdfGoes) {
    vx::setPrintQueueProbe([] { return false; });
    vx::setPrintDialogRunner([](QPrintDialog&) {
        ADD_FAILURE() << "the print dialog was shown with no printer";
        return 0;
    });
    static QString offered, suffix, answer;
    vx::setSaveDialogRunner([](QWidget*, const QString& initial, const QString& defaultSuffix) {
        offered = initial;
        suffix = defaultSuffix;
        return answer;
    });
    PublishingMenuWindow* menu = open();
    struct Case {
        const char* name;
        QString answer;  // empty: the student cancels the save dialog
    };
    const Case cases[] = {{"cancelled", QString()}, {"saved", dirs_.recordDir() + "my printout.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        // Cleared so that the name offered in the first pass cannot satisfy the check in the
        // second.
        offered.clear();
        MessageAnswerer answers({QMessageBox::Ok});
        menu->PrintB->click();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].text,
                  "No printer is set up on this computer. You can save the printout as a PDF file instead.");
        EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Ok);
        // The printout is offered the paragraph's default name with pdf in place of DOC.
        EXPECT_EQ(offered, dirs_.recordDir() + "SMITH, JOHN_5A.pdf");
        EXPECT_EQ(suffix, "pdf");
        EXPECT_FALSE(menu->PrintB->isChecked());
    }
    const QByteArray pdf = vxtest::readFile(dirs_.recordDir() + "my printout.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
}

TEST_F(PublishingMenu, PrintJobsCarryTheParagraphsName) {
    vx::setPrintQueueProbe([] { return true; });
    vx::setPrintDialogRunner([](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        return 1;
    });
    QStringList names;
    vx::setPrintJobObserver([&](int, QPrinter& printer) {
        names << printer.docName();
        // Both jobs write to the same file, which does no harm here because only the names are
        // compared.
        printer.setOutputFileName(dirs_.recordDir() + "job.pdf");
    });
    PublishingMenuWindow* menu = open();
    menu->PrintB->click();
    vxtest::session().records.record().paragraphFile =
        vx::fromQt(dirs_.recordDir() + "Pets essay.txt");  // saved under a name of its own
    menu->PrintB->click();
    // The job's name is the file's name without folder or extension, taken from the record at each
    // print. While the record is empty it is the default name.
    EXPECT_EQ(names, (QStringList{"SMITH, JOHN_5A", "Pets essay"}));
}

TEST_F(PublishingWithDraft, SavedFileIsTheDraftAsPlainText) {
    PublishingMenuWindow* menu = open();
    static QString answer;
    answer = dirs_.recordDir() + "para.DOC";
    vx::setSaveDialogRunner([](QWidget*, const QString&, const QString&) { return answer; });
    menu->SaveB->click();
    // Each of the draft's two backslashes becomes a line ending, which leaves one empty line
    // between the paragraphs. The indents are kept, and the last line gets an ending too.
    EXPECT_EQ(vxtest::readFile(answer), QByteArray("     The sun rose. It was warm.\r\n\r\n     We went out.\r\n"));
}

TEST_F(PublishingWithDraft, PrintoutTakesTheDraftsDisplayLinesAndFont) {
    game_->setWindowTitle("My lesson");
    vxtest::screens().DraftBox->resize(200, vxtest::screens().DraftBox->height());
    // The text is shown again after the resize so that its lines are broken for the new width.
    ShowBoxText(vxtest::screens().DraftBox, "     The sun rose. It was warm.\\\\     We went out.");
    const vx::PrintContent narrow = vx::currentPrintContent(vxtest::session());
    EXPECT_EQ(narrow.lines, vxtest::screens().DraftBox->displayLines());
    EXPECT_EQ(narrow.font.bold(), vxtest::screens().DraftBox->Memo->font().bold());
    EXPECT_EQ(narrow.name, "SMITH, JOHN");
    EXPECT_EQ(narrow.title, "My lesson");
    vxtest::screens().DraftBox->resize(700, vxtest::screens().DraftBox->height());
    ShowBoxText(vxtest::screens().DraftBox, "     The sun rose. It was warm.\\\\     We went out.");
    const vx::PrintContent wide = vx::currentPrintContent(vxtest::session());
    // The printout follows the screen's line breaks: a wider box, fewer lines.
    EXPECT_LT(wide.lines.size(), narrow.lines.size());
    EXPECT_EQ(wide.lines, (QStringList{"     The sun rose. It was warm.", "", "     We went out."}));
}

// The draft's type is sized in screen pixels, and the designed face may be
// a screen font of a few pixel sizes only: on paper the type has the draft's
// size in points (12, a little less where a scaling face runs wider), and the
// block is no wider on paper than on the screen, so it fits the page.
TEST_F(PublishingWithDraft, PrintoutTypeHasTheDraftsSizeOnPaper) {
    vx::setUpDesignedFonts();
    vxtest::screens().DraftBox->setFontPoints(12);
    vxtest::screens().DraftBox->resize(680, vxtest::screens().DraftBox->height());
    ShowBoxText(vxtest::screens().DraftBox,
                "     Max is the best dog in the world. At night Max sleeps on my bed every night. Max "
                "licks my face when I come home. Max chases balls in the park every day.");
    const vx::PrintContent content = vx::currentPrintContent(vxtest::session());
    // The text must wrap for the width comparison below to have full lines to measure.
    ASSERT_GT(content.lines.size(), 1);
    EXPECT_TRUE(content.font.bold());
    EXPECT_GT(content.font.pointSizeF(), 9.0);
    EXPECT_LE(content.font.pointSizeF(), 12.0);
    // This printer only serves to measure type at paper resolution; nothing is printed on it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QFontMetricsF onPaper(content.font, &printer);
    const QFontMetricsF onScreen(vxtest::screens().DraftBox->Memo->font());
    // Printer metrics are in device dots and a point is 1/72 inch. At 1200 dots an inch, one dot
    // is 0.06 points.
    const double toPoints = 72.0 / printer.resolution();
    // Catches a pixel size used as dots: at 1200 dots an inch, type 16 dots high would be under 1
    // point.
    EXPECT_GT(onPaper.capHeight() * toPoints, 6.0);
    EXPECT_LT(onPaper.capHeight() * toPoints, 12.0);
    double paperWidth = 0, screenWidth = 0;
    for (const QString& line : content.lines) {
        paperWidth = std::max(paperWidth, onPaper.horizontalAdvance(line) * toPoints);
        // 72 / 96 = 0.75 points a pixel, so a line of 600 pixels counts as 450 points.
        screenWidth = std::max(screenWidth, onScreen.horizontalAdvance(line) * 0.75);  // 96 pixels an inch
    }
    // Leaves 2 percent for rounding between the two devices: 450 points on the screen allow 459 on
    // paper.
    EXPECT_LE(paperWidth, screenWidth * 1.02);
}

}  // namespace
