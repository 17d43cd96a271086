#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/course_file.h"
#include "core/error.h"
#include "core/hold_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/fonts.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "pubtest.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/publishing/printing.h"
#include "ui/publishing/printout.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"

namespace {

using pubtest::MessageAnswerer;

// A publishing menu in a game window, for a signed-in student, with a stand-in
// word processor that notes the file it was started on.
class PublishingMenu : public ::testing::Test {
protected:
    void SetUp() override {
        vx::session().settings.WordProcessorExtension = "DOC";
        auto& s = vx::session();
        s.settings.SpellingStart = "TS";
        wp_ = dirs_.programDir() + "wp";
        QFile f(wp_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\"; cat \"$1\" >> \"$0.tmp\"; mv \"$0.tmp\" \"$0.started\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.settings.WordProcessor = vx::fromQt(wp_);
        game_ = new TGameF;
        game_->resize(800, 600);
        game_->show();
    }
    void TearDown() override {
        vx::setSaveDialogRunner(nullptr);
        vx::setPrintDialogRunner(nullptr);
        vx::setPrintQueueProbe(nullptr);
        vx::setPrintJobObserver({});
        vx::setPrintPluginDirs({vxtest::builtProgramDir()});
        vx::setWriteFaultInjector(nullptr);
        delete game_.data();
        vx::resetSession();
    }
    PublishingMenuWindow* open() {
        PublishingMenuWindow* menu = vx::openPublishingMenu(632);
        EXPECT_EQ(vx::screens().PublishingMenu, menu);
        return menu;
    }
    std::string wp() const { return vx::session().records.record().paragraphFile; }
    QString defaultFile() const { return dirs_.recordDir() + "SMITH, JOHN_5A.DOC"; }
    // What the stand-in word processor was started on, and the file's bytes then.
    QByteArray started() {
        if (!vxtest::waitUntil([&] { return QFile::exists(wp_ + ".started"); })) return "<not started>";
        return vxtest::readFile(wp_ + ".started");
    }
    bool gameClosed() const { return game_.isNull() || !game_->isVisible(); }

    vxtest::SignedInStudent signedIn_{pubtest::johnSmith()};
    vxtest::TestDirs& dirs_ = signedIn_.dirs;
    QString wp_;
    QPointer<TGameF> game_;
};

TEST_F(PublishingMenu, LayoutWithAndWithoutSpellCheck) {
    for (bool spell : {true, false}) {
        vx::session().settings.SpellingCheck = spell;
        PublishingMenuWindow* menu = open();
        EXPECT_EQ(menu->parentWidget()->geometry(), QRect(0, 0, 632, vx::PublishingMenuHeight));
        EXPECT_EQ(menu->parentWidget()->windowTitle(), "Publishing menu");
        const struct {
            QToolButton* button;
            const char* caption;
            QPoint at;
        } buttons[] = {{menu->SaveB, "&Save", {128, 8}},  {menu->PrintB, "&Print", {8, 40}},
                       {menu->WordB, "&Word Processor", {128, 40}}, {menu->ReviewB, "&Review", {8, 8}},
                       {menu->NewPB, "&New Topic", {248, 8}}, {menu->HelpB, "&Help", {248, 40}},
                       {menu->SpellB, "Spell &check", {368, 24}}};
        for (const auto& b : buttons) {
            EXPECT_EQ(b.button->text(), b.caption);
            EXPECT_EQ(b.button->geometry(), QRect(b.at, QSize(113, 25))) << b.caption;
        }
        EXPECT_EQ(menu->SpellB->isVisible(), spell);
        EXPECT_EQ(menu->Image1->x(), spell ? 488 : 375);
        EXPECT_FALSE(menu->NewPB->isEnabled());
        EXPECT_EQ(menu->WordB->toolTip(), "Move your paragraph to a word processor");
        vx::closePublishingMenu();
        EXPECT_TRUE(vx::screens().PublishingMenu.isNull());
    }
}

TEST_F(PublishingMenu, NewTopicEnabledWhenTheParagraphWasSavedBefore) {
    vx::session().records.record().paragraphFile = "/somewhere/P.DOC";
    EXPECT_TRUE(open()->NewPB->isEnabled());
}

TEST_F(PublishingMenu, StarCyclesThroughEightFramesEveryHalfSecond) {
    PublishingMenuWindow* menu = open();
    EXPECT_EQ(menu->StarT->interval(), 500);
    EXPECT_TRUE(menu->StarT->isActive());
    ASSERT_EQ(menu->starFrames().size(), 8u);
    for (const QPixmap& frame : menu->starFrames()) EXPECT_EQ(frame.size(), QSize(82, 58));
    std::vector<int> drawn;
    for (int tick = 0; tick < 10; ++tick) {
        menu->StarTTimer();
        drawn.push_back(menu->DrawnFrame);
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    // Drawn at the marker's place: frame pixels appear there on the menu.
    const QImage shot = menu->grab().toImage();
    int changed = 0;
    const int left = menu->Image1->x();
    for (int y = 0; y < 58; ++y)
        for (int x = left; x < left + 82; ++x)
            if (shot.pixelColor(x, y) != QColor(0, 0, 255)) ++changed;
    EXPECT_GT(changed, 50);
    // A closed menu stops its timer.
    QPointer<QTimer> timer(menu->StarT);
    menu->parentWidget()->close();
    EXPECT_TRUE(timer.isNull() || !timer->isActive());
}

TEST_F(PublishingMenu, SaveWritesThroughTheDialogAndEnablesNewTopic) {
    PublishingMenuWindow* menu = open();
    static QString offered, suffix, answer;
    vx::setSaveDialogRunner([](const QString& initial, const QString& s) {
        offered = initial;
        suffix = s;
        return answer;
    });
    // Cancelled: nothing changes.
    answer.clear();
    menu->SaveB->click();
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
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Write ? 28 : 0; });
    EXPECT_THROW(vx::SaveParagraph(defaultFile()), vx::VxError);
    EXPECT_EQ(wp(), vx::fromQt(defaultFile()));
    EXPECT_FALSE(QFile::exists(defaultFile()));
    // Through the button the error is shown and the handler stops.
    vx::session().records.record().paragraphFile.clear();
    MessageAnswerer answers({QMessageBox::Ok});
    // Clicked as the student does, so the error reaches the program's own
    // report at the event boundary.
    QTest::mouseClick(menu->WordB, Qt::LeftButton);
    ASSERT_TRUE(vxtest::waitUntil([&] { return answers.done(); }));
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.startsWith("Unable to write to " + defaultFile()));
    EXPECT_EQ(wp(), vx::fromQt(defaultFile()));
    EXPECT_FALSE(menu->NewPB->isEnabled());
    EXPECT_FALSE(QFile::exists(wp_ + ".started"));
    EXPECT_FALSE(gameClosed());
}

TEST_F(PublishingMenu, WordProcessorSavesUnderTheDefaultNameWithoutAskingSaysSoAndEndsTheLesson) {
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->WordB->click();
    EXPECT_EQ(started(), defaultFile().toUtf8() + "\r\n");
    EXPECT_EQ(wp(), vx::fromQt(defaultFile()));
    // No question, only the word that the program is closing.
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Your paragraph is being opened in the word processor. Vexum will now close.");
    EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(vxtest::waitUntil([&] { return gameClosed(); }));
}

TEST_F(PublishingMenu, TheFileHandedOverHasTheWordProcessorExtensionOfGameIni) {
    dirs_.writeProgramFile("Game.ini", "[External Programs]\r\nWord Processor = " + wp_.toUtf8() +
                                           " \r\nWord Processor Extension = txt \r\n");
    vx::Settings& settings = vx::session().settings;
    const std::string records = settings.RecordDir;
    settings = vx::loadSettings(vx::systemStorage(), vx::fromQt(dirs_.programDir()));
    settings.RecordDir = records;
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->WordB->click();
    const QString expected = dirs_.recordDir() + "SMITH, JOHN_5A.txt";
    EXPECT_EQ(started(), expected.toUtf8() + "\r\n");
    EXPECT_TRUE(vxtest::waitUntil([&] { return gameClosed(); }));
}

// A record folder outside ASCII: the paragraph lands under the folder's own
// bytes and the record names it by those bytes.
TEST_F(PublishingMenu, WordProcessorSavesInARecordFolderOutsideAscii) {
    const QString folder = dirs_.recordDir() + QString::fromUtf8("Klasse-Größe/");
    ASSERT_TRUE(QDir().mkpath(folder));
    vx::session().settings.RecordDir = QFile::encodeName(folder).toStdString() + "STUDENTS.TLN";
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->WordB->click();
    const QString file = folder + "SMITH, JOHN_5A.DOC";
    EXPECT_EQ(started(), file.toUtf8() + "\r\n");
    EXPECT_EQ(wp(), QFile::encodeName(file).toStdString());
    // No question, only the word that the program is closing.
    EXPECT_EQ(answers.seen().size(), 1u);
}

// A link planted where the paragraph was saved, leading out of the record
// folder, is replaced by a fresh save: the file it names is never handed on
// nor written.
TEST_F(PublishingMenu, ALinkInPlaceOfTheSavedParagraphIsReplaced) {
    const QString outside = dirs_.settingsDir() + "private.txt";
    ASSERT_TRUE(vxtest::writeFile(outside, "someone else's"));
    const QString file = dirs_.recordDir() + "SMITH, JOHN_5A.DOC";
    ASSERT_TRUE(QFile::link(outside, file));
    vx::session().records.record().paragraphFile = QFile::encodeName(file).toStdString();
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->WordB->click();
    // No "Overwrite?" question about the link, only the word that the program is closing.
    EXPECT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(started(), file.toUtf8() + "\r\n");
    EXPECT_EQ(vxtest::readFile(outside), QByteArray("someone else's"));
    EXPECT_FALSE(QFileInfo(file).isSymLink());
}

// A stored paragraph path that fills the record's field may have been cut
// into the name of another file: the paragraph goes to its default file.
TEST_F(PublishingMenu, AStoredPathThatFillsItsFieldIsNotTrusted) {
    vx::session().records.record().paragraphFile = std::string(vx::MaxStoredPath, 'p');
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->WordB->click();
    EXPECT_EQ(started(), defaultFile().toUtf8() + "\r\n");
    EXPECT_EQ(wp(), vx::pathBytes(defaultFile()));
}

TEST_F(PublishingMenu, OverwriteQuestionHasThreeAnswers) {
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        bool overwritten;
        bool launched;
    };
    const Case cases[] = {
        {"Yes saves and launches", QMessageBox::Yes, true, true},
        {"No launches the file as it was", QMessageBox::No, false, true},
        {"Cancel advises and launches nothing", QMessageBox::Cancel, false, false},
    };
    for (const Case& c : cases) {
        if (game_.isNull()) {
            game_ = new TGameF;
            game_->show();
        }
        QFile::remove(wp_ + ".started");
        const QString file = dirs_.recordDir() + "old \"one\".DOC";
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
        old.close();
        vx::session().records.record().paragraphFile = vx::fromQt(file);
        PublishingMenuWindow* menu = open();
        MessageAnswerer answers({c.answer, QMessageBox::Ok});
        menu->WordB->click();
        ASSERT_GE(answers.seen().size(), 1u) << c.name;
        EXPECT_EQ(answers.seen()[0].caption, "Confirm") << c.name;
        EXPECT_EQ(answers.seen()[0].text, "Overwrite \"old \"one\".DOC?\"") << c.name;
        EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(vxtest::readFile(file), c.overwritten ? QByteArray("\r\n") : QByteArray("earlier")) << c.name;
        if (c.launched) {
            EXPECT_EQ(started(), file.toUtf8() + (c.overwritten ? "\r\n" : "earlier")) << c.name;
            EXPECT_TRUE(vxtest::waitUntil([&] { return gameClosed(); })) << c.name;
        } else {
            ASSERT_EQ(answers.seen().size(), 2u) << c.name;
            EXPECT_EQ(answers.seen()[1].text,
                      "You can use the save button to change save your paragraph under a new name.");
            EXPECT_EQ(answers.seen()[1].buttons, QMessageBox::Ok);
            EXPECT_FALSE(QFile::exists(wp_ + ".started")) << c.name;
            EXPECT_FALSE(gameClosed()) << c.name;
        }
        delete game_.data();
    }
}

TEST_F(PublishingMenu, MissingWordProcessorIsReportedAndTheMenuStays) {
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dirs_.settingsDir().toLocal8Bit());  // no desktop opener either
    vx::session().settings.WordProcessor = "no-such-word-processor -x";
    vx::session().settings.SpellingCheck = true;
    PublishingMenuWindow* menu = open();
    // The second button finds the file saved by the first and asks first.
    const std::pair<QToolButton*, std::vector<QMessageBox::StandardButton>> presses[] = {
        {menu->WordB, {QMessageBox::Ok}}, {menu->SpellB, {QMessageBox::Yes, QMessageBox::Ok}}};
    for (const auto& [button, replies] : presses) {
        MessageAnswerer answers(replies);
        button->click();
        ASSERT_EQ(answers.seen().size(), replies.size());
        EXPECT_EQ(answers.seen().back().caption, "Program not found");
        EXPECT_EQ(answers.seen().back().text, "no-such-word-processor -x");
        EXPECT_EQ(answers.seen().back().icon, QMessageBox::NoIcon);
        EXPECT_FALSE(gameClosed());
        EXPECT_EQ(vx::screens().PublishingMenu, menu);
    }
    // The paragraph was saved all the same, and New Topic is enabled.
    EXPECT_TRUE(QFile::exists(defaultFile()));
    EXPECT_TRUE(menu->NewPB->isEnabled());
    qputenv("PATH", oldPath);
}

TEST_F(PublishingMenu, TheMenuTakesNoSecondPressWhileTheDesktopIsAsked) {
    // A desktop that takes its time to say it has no program for the file.
    const QString bin = dirs_.settingsDir() + "slowbin";
    QDir().mkpath(bin);
    {
        QFile f(bin + "/xdg-mime");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nsleep 0.4\nexit 1\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":/bin:/usr/bin");
    vx::session().settings.WordProcessor = "no-such-word-processor";
    PublishingMenuWindow* menu = open();
    QPointer<PublishingMenuWindow> watched(menu);
    int pressesTaken = 0;
    QObject::connect(menu->WordB, &QToolButton::clicked, [&] { ++pressesTaken; });
    QTimer::singleShot(150, [&] {
        if (!watched) return;
        EXPECT_FALSE(watched->isEnabled());
        QTest::mouseClick(watched->WordB, Qt::LeftButton);  // a second press while the first waits
    });
    MessageAnswerer answers({QMessageBox::Ok, QMessageBox::Ok});
    menu->WordB->click();
    qputenv("PATH", oldPath);
    EXPECT_EQ(pressesTaken, 1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, "Program not found");
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(PublishingMenu, SpellCheckWithoutAKeySequenceNeitherSavesNorStarts) {
    vx::session().settings.SpellingCheck = true;
    vx::session().settings.SpellingStart.clear();
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->SpellB->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Spell check option is not configured.");
    EXPECT_TRUE(wp().empty());
    EXPECT_FALSE(QFile::exists(defaultFile()));
    EXPECT_FALSE(QFile::exists(wp_ + ".started"));
}

TEST_F(PublishingMenu, NewTopicAskedNoOnlyStopsTheStar) {
    vx::session().records.record().paragraphFile = vx::fromQt(defaultFile());
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::No});
    menu->NewPB->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Are you sure you want to start again?");
    EXPECT_EQ(answers.seen()[0].caption, "Confirm");
    EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(menu->StarT->isActive());
    EXPECT_EQ(wp(), vx::fromQt(defaultFile()));
}

TEST_F(PublishingMenu, NewTopicAskedYesForgetsTheSavedFile) {
    vx::session().records.record().paragraphFile = vx::fromQt(defaultFile());
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Yes});
    menu->NewPB->click();
    EXPECT_TRUE(wp().empty());
    EXPECT_TRUE(vx::session().lesson.TopicFile == nullptr);
}

TEST_F(PublishingMenu, PrintShowsPressedWhilePrintingAndPrintsTheCopiesChosen) {
    PublishingMenuWindow* menu = open();
    static int copies = 0;
    static bool pressedDuringDialog = false;
    vx::setPrintQueueProbe([] { return true; });
    vx::setPrintDialogRunner([](QPrintDialog& dialog) {
        pressedDuringDialog = vx::screens().PublishingMenu->PrintB->isChecked();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        return copies;
    });
    std::vector<int> jobs;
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
    vx::setPrintPluginDirs({dirs_.programDir()});
    {
        MessageAnswerer answers({QMessageBox::Ok});
        menu->PrintB->click();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].text, "Printing is not available: the program's printing part is missing. You "
                                          "can save your paragraph instead.");
    }
    EXPECT_FALSE(menu->PrintB->isChecked());
    EXPECT_EQ(vx::createPrintOutput(QStringLiteral("x")), nullptr);
    vx::setPrintPluginDirs({dirs_.programDir(), vxtest::builtProgramDir()});
    EXPECT_NE(vx::createPrintOutput(QStringLiteral("x")), nullptr);
}

TEST_F(PublishingMenu, WithoutAPrinterTheStudentIsToldAndChoosesWhereThePdfGoes) {
    vx::setPrintQueueProbe([] { return false; });
    vx::setPrintDialogRunner([](QPrintDialog&) {
        ADD_FAILURE() << "the print dialog was shown with no printer";
        return 0;
    });
    static QString offered, suffix, answer;
    vx::setSaveDialogRunner([](const QString& initial, const QString& defaultSuffix) {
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
        offered.clear();
        MessageAnswerer answers({QMessageBox::Ok});
        menu->PrintB->click();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].text,
                  "No printer is set up on this computer. You can save the printout as a PDF file instead.");
        EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Ok);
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
        printer.setOutputFileName(dirs_.recordDir() + "job.pdf");
    });
    PublishingMenuWindow* menu = open();
    menu->PrintB->click();
    vx::session().records.record().paragraphFile =
        vx::fromQt(dirs_.recordDir() + "Pets essay.txt");  // saved under a name of its own
    menu->PrintB->click();
    EXPECT_EQ(names, (QStringList{"SMITH, JOHN_5A", "Pets essay"}));
}

// The lesson's last screens: the draft with the finished paragraph and the
// instruction box whose OK the interpreter waits on.
class PublishingWithDraft : public PublishingMenu {
protected:
    void SetUp() override {
        PublishingMenu::SetUp();
        vx::screens().InstructionBox = new InstructionBox;
        ShowBoxText(vx::screens().InstructionBox, "Print or save your paragraph.");
        vx::screens().DraftBox = new InstructionBox;
        // Two paragraphs as the draft view builds them.
        ShowBoxText(vx::screens().DraftBox, "     The sun rose. It was warm.\\\\     We went out.");
    }
};

TEST_F(PublishingWithDraft, SavedFileIsTheDraftAsPlainText) {
    PublishingMenuWindow* menu = open();
    static QString answer;
    answer = dirs_.recordDir() + "para.DOC";
    vx::setSaveDialogRunner([](const QString&, const QString&) { return answer; });
    menu->SaveB->click();
    EXPECT_EQ(vxtest::readFile(answer), QByteArray("     The sun rose. It was warm.\r\n\r\n     We went out.\r\n"));
}

TEST_F(PublishingWithDraft, PrintoutTakesTheDraftsDisplayLinesAndFont) {
    game_->setWindowTitle("My lesson");
    vx::screens().DraftBox->resize(200, vx::screens().DraftBox->height());
    ShowBoxText(vx::screens().DraftBox, "     The sun rose. It was warm.\\\\     We went out.");
    const vx::PrintContent narrow = vx::currentPrintContent();
    EXPECT_EQ(narrow.lines, vx::screens().DraftBox->displayLines());
    EXPECT_EQ(narrow.font.bold(), vx::screens().DraftBox->Memo->font().bold());
    EXPECT_EQ(narrow.name, "SMITH, JOHN");
    EXPECT_EQ(narrow.title, "My lesson");
    vx::screens().DraftBox->resize(700, vx::screens().DraftBox->height());
    ShowBoxText(vx::screens().DraftBox, "     The sun rose. It was warm.\\\\     We went out.");
    const vx::PrintContent wide = vx::currentPrintContent();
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
    vx::screens().DraftBox->setFontPoints(12);
    vx::screens().DraftBox->resize(680, vx::screens().DraftBox->height());
    ShowBoxText(vx::screens().DraftBox,
                "     Max is the best dog in the world. At night Max sleeps on my bed every night. Max "
                "licks my face when I come home. Max chases balls in the park every day.");
    const vx::PrintContent content = vx::currentPrintContent();
    ASSERT_GT(content.lines.size(), 1);
    EXPECT_TRUE(content.font.bold());
    EXPECT_GT(content.font.pointSizeF(), 9.0);
    EXPECT_LE(content.font.pointSizeF(), 12.0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QFontMetricsF onPaper(content.font, &printer);
    const QFontMetricsF onScreen(vx::screens().DraftBox->Memo->font());
    const double toPoints = 72.0 / printer.resolution();
    EXPECT_GT(onPaper.capHeight() * toPoints, 6.0);
    EXPECT_LT(onPaper.capHeight() * toPoints, 12.0);
    double paperWidth = 0, screenWidth = 0;
    for (const QString& line : content.lines) {
        paperWidth = std::max(paperWidth, onPaper.horizontalAdvance(line) * toPoints);
        screenWidth = std::max(screenWidth, onScreen.horizontalAdvance(line) * 0.75);  // 96 pixels an inch
    }
    EXPECT_LE(paperWidth, screenWidth * 1.02);
}

// A help box read and closed gives the keys back to the window that had
// them: the menu's letters work again at once.
TEST_F(PublishingWithDraft, AfterTheHelpBoxTheMenusLettersWork) {
    PublishingMenuWindow* menu = open();
    game_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game_));
    game_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(menu->parentWidget()));
    menu->SaveB->setFocus();
    vx::session().lesson.StepHelp = "Save or print it.";
    QTest::keyClick(menu->SaveB, Qt::Key_F1);
    ASSERT_FALSE(vx::screens().HelpBox.isNull());
    QPointer<InstructionBox> help = vx::screens().HelpBox;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(vxtest::waitUntil([&] { return help.isNull(); }));
    EXPECT_EQ(game_->mdiArea()->activeSubWindow(), menu->parentWidget());
    static int dialogs;
    dialogs = 0;
    vx::setSaveDialogRunner([](const QString&, const QString&) {
        ++dialogs;
        return QString();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(vxtest::waitUntil([] { return dialogs == 1; }));
}

TEST_F(PublishingWithDraft, HelpTwiceLeavesOneHowToUseBox) {
    PublishingMenuWindow* menu = open();
    menu->HelpB->click();
    QPointer<InstructionBox> first = vx::screens().HowToUseBox;
    ASSERT_FALSE(first.isNull());
    menu->HelpB->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstructionBox* box = vx::screens().HowToUseBox;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(first.isNull() || first == box);
    int boxes = 0;
    for (QMdiSubWindow* w : game_->mdiArea()->subWindowList())
        if (w->windowTitle() == "How to use" && w->isVisible()) ++boxes;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(box->boxColor(), QColor(255, 255, 0));
    EXPECT_EQ(box->width(), 600);
    EXPECT_EQ(box->x(), 20);
    EXPECT_EQ(box->y(), game_->mdiArea()->viewport()->height() - box->height() - 61);
    const QStringList lines = box->textLines();
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Congratulations! You have finished your paragraph.");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[12], "If you wish to end this program, press the Exit button (on the top bar with a picture of a door).");
}

TEST_F(PublishingWithDraft, NewTopicReleasesTheInterpreterAtTheScriptsStart) {
    auto& s = vx::session();
    const QString script = dirs_.writeProgramFile("lesson.scr", "//title\r\nT\r\nline\r\n");
    s.lesson.ScriptFile = std::make_unique<TFileU>(vx::systemStorage(), vx::fromQt(script));
    s.lesson.ScriptFile->NextLine();
    s.lesson.ScriptFile->NextLine();
    s.lesson.TopicFile = std::make_unique<TFileU>(vx::systemStorage(), vx::fromQt(script));
    s.records.record().paragraphFile = vx::fromQt(defaultFile());
    // Opened as the lesson opens it, with its New Topic going to the lesson.
    ASSERT_TRUE(vx::openPublishing(QRect(0, 0, 632, 99)));
    PublishingMenuWindow* menu = vx::screens().PublishingMenu;
    ASSERT_TRUE(vx::screens().InstructionBox->PressB->isVisible());
    MessageAnswerer answers({QMessageBox::Yes});
    menu->NewPB->click();
    EXPECT_FALSE(vx::screens().InstructionBox->PressB->isVisible());
    EXPECT_EQ(s.lesson.ScriptFile->Position(), 0);
    EXPECT_TRUE(s.lesson.TopicFile == nullptr);
    EXPECT_TRUE(wp().empty());
}

// The menu's Help shares its letter with the game window's: Alt+H is the
// game window's Help (the current step's help), from the menu as anywhere.
TEST_F(PublishingMenu, AltHIsTheGameWindowsHelp) {
    vx::session().lesson.StepHelp = "Save or print it.";
    PublishingMenuWindow* menu = open();
    game_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game_));
    menu->SaveB->setFocus();
    QTest::keyClick(menu->SaveB, Qt::Key_H, Qt::AltModifier);
    // A button's letter presses it as a click shown for a moment.
    ASSERT_TRUE(vxtest::waitUntil([] { return !vx::screens().HelpBox.isNull(); }));
    EXPECT_EQ(vx::screens().HelpBox->textLines(), QStringList({"Save or print it."}));
    EXPECT_TRUE(vx::screens().HowToUseBox.isNull());
    EXPECT_TRUE(menu->HelpB->text().contains("&H"));
}

}  // namespace

namespace {

// The darkest pixel of a button's caption as drawn: right of its picture,
// inside its bevel.
int darkest(QWidget* button) {
    const QImage image = button->grab().toImage();
    int least = 255;
    for (int y = 5; y < image.height() - 5; ++y)
        for (int x = 26; x < image.width() - 6; ++x) least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}

// A disabled button must look disabled: New Topic drew its caption black,
// as if it could be pressed, with only its picture greyed.
TEST_F(PublishingMenu, DisabledNewTopicLooksDisabled) {
    PublishingMenuWindow* menu = open();
    ASSERT_FALSE(menu->NewPB->isEnabled());
    EXPECT_GT(darkest(menu->NewPB), 64) << "the disabled New Topic is drawn in black";
    menu->NewPB->setEnabled(true);
    EXPECT_LT(darkest(menu->NewPB), 32) << "the enabled New Topic lost its black caption";
}

}  // namespace
