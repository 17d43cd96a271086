/*
 * Works the publishing menu as a student would and checks its layout and star, the hand-over to a
 * word processor, New Topic and the help keys. A test sets the session's settings and record
 * first, then open() puts the menu in the game window that SetUp made. Where message boxes are
 * expected, a MessageAnswerer holds the replies before the button is pressed. The outcome is read
 * from the record, the files on disk and the window pointers in vxtest::screens(). A successful
 * hand-over also closes the game window, which the tests wait for.
 */
#include "publishing_menu_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/course_file.h"
#include "core/hold_file.h"
#include "core/settings.h"
#include "platform/regular_file.h"
#include "support/session.h"
#include "system/system_storage.h"
#include "ui/lesson/lesson_boxes.h"

namespace {

using pubtest::MessageAnswerer;
using pubtest::PublishingMenu;
using pubtest::PublishingWithDraft;

TEST_F(PublishingMenu, LayoutWithAndWithoutSpellCheck) {
    // The setting is put in place before open(), so each pass lays out a menu of its own instead
    // of changing one already shown.
    for (bool spell : {true, false}) {
        vxtest::session().settings.SpellingCheck = spell;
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
        // The buttons stand in columns 120 apart, a width of 113 and a gap of 7. Spell check has
        // the fourth column to itself, at 24, halfway between the rows at 8 and 40.
        for (const auto& b : buttons) {
            EXPECT_EQ(b.button->text(), b.caption);
            EXPECT_EQ(b.button->geometry(), QRect(b.at, QSize(113, 25))) << b.caption;
        }
        // isVisible() is also false when a parent is hidden, so the true case relies on the game
        // window having been shown in SetUp.
        EXPECT_EQ(menu->SpellB->isVisible(), spell);
        // Without Spell check the star moves left by one button width: 488 - 113 = 375.
        EXPECT_EQ(menu->Image1->x(), spell ? 488 : 375);
        EXPECT_FALSE(menu->NewPB->isEnabled());
        EXPECT_EQ(menu->WordB->toolTip(), "Move your paragraph to a word processor");
        // The pointer must be null as soon as this returns, with no wait, because the next pass
        // opens another menu in the same session.
        vx::closePublishingMenu(vxtest::screens());
        EXPECT_TRUE(vxtest::screens().PublishingMenu.isNull());
    }
}

TEST_F(PublishingMenu, NewTopicEnabledWhenTheParagraphWasSavedBefore) {
    // Nothing exists at this path. A name in the record is enough to enable New Topic when the
    // menu opens.
    vxtest::session().records.record().paragraphFile = "/somewhere/P.DOC";
    EXPECT_TRUE(open()->NewPB->isEnabled());
}

TEST_F(PublishingMenu, StarCyclesThroughEightFramesEveryHalfSecond) {
    PublishingMenuWindow* menu = open();
    EXPECT_EQ(menu->StarT->interval(), 500);
    EXPECT_TRUE(menu->StarT->isActive());
    // The star has no picture until the first tick, so DrawnFrame means something only after
    // StarTTimer() has run.
    EXPECT_TRUE(menu->drawnStar().isNull());
    std::vector<int> drawn;
    std::vector<QImage> pictures;
    // The timer's handler is called directly, so no half seconds are waited for. Ten ticks are the
    // eight frames and then the first two again, which shows the wrap from 7 to 0.
    for (int tick = 0; tick < 10; ++tick) {
        menu->StarTTimer();
        drawn.push_back(menu->DrawnFrame);
        EXPECT_EQ(menu->drawnStar().size(), QSize(82, 58)) << "tick " << tick;
        pictures.push_back(menu->drawnStar().toImage());
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    // Each tick shows its own frame; the ninth is the first again.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[8], pictures[0]);
    // Drawn at the marker's place: frame pixels appear there on the menu.
    const QImage shot = menu->grab().toImage();
    // Counts the pixels that are not pure blue in the 82 by 58 area at the marker, 4756 in all.
    // More than 50 is enough to show a frame was painted, without tying the test to the picture.
    int changed = 0;
    const int left = menu->Image1->x();
    for (int y = 0; y < 58; ++y)
        for (int x = left; x < left + 82; ++x)
            if (shot.pixelColor(x, y) != QColor(0, 0, 255)) ++changed;
    EXPECT_GT(changed, 50);
    // A closed menu stops its timer.
    QPointer<QTimer> timer(menu->StarT);
    // Closing may delete the timer along with the menu or merely stop it. The QPointer lets the
    // check accept both without touching a deleted object.
    menu->parentWidget()->close();
    EXPECT_TRUE(timer.isNull() || !timer->isActive());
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
    // The window may close only once events are handled, hence the wait. gameClosed() accepts a
    // window that is deleted as well as one that is hidden.
    EXPECT_TRUE(vxtest::waitUntil([&] { return gameClosed(); }));
}

TEST_F(PublishingMenu, TheFileHandedOverHasTheWordProcessorExtensionOfGameIni) {
    // Both values end in a space before the line ending. The expected file name ends in txt with
    // nothing after it, so the loader has to trim them.
    dirs_.writeProgramFile("Game.ini", "[External Programs]\r\nWord Processor = " + wp_.toUtf8() +
                                           " \r\nWord Processor Extension = txt \r\n");
    vx::Settings& settings = vxtest::session().settings;
    // The assignment below replaces the whole settings object. The record folder is kept aside and
    // put back so that the paragraph still lands in the test's own folder.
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
    // RecordDir holds the path of the student file, not of a folder; the paragraph is saved beside
    // that file. encodeName() gives the bytes the file system uses for the name.
    vxtest::session().settings.RecordDir = QFile::encodeName(folder).toStdString() + "STUDENTS.TLN";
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
    // The link has the paragraph's own name and points at the file in the settings folder, so a
    // write that followed it would change that file.
    ASSERT_TRUE(QFile::link(outside, file));
    vxtest::session().records.record().paragraphFile = QFile::encodeName(file).toStdString();
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->WordB->click();
    // No "Overwrite?" question about the link, only the word that the program is closing.
    EXPECT_EQ(answers.seen().size(), 1u);
    // The lone line ending is the freshly saved empty paragraph. Had the link been followed for
    // reading, the linked file's text would stand here.
    EXPECT_EQ(started(), file.toUtf8() + "\r\n");
    EXPECT_EQ(vxtest::readFile(outside), QByteArray("someone else's"));
    EXPECT_FALSE(QFileInfo(file).isSymLink());
}

// A stored paragraph path that fills the record's field may have been cut
// into the name of another file: the paragraph goes to its default file.
TEST_F(PublishingMenu, AStoredPathThatFillsItsFieldIsNotTrusted) {
    // A length of exactly MaxStoredPath already counts as full, since a path cut to fit would have
    // that same length.
    vxtest::session().records.record().paragraphFile = std::string(vx::MaxStoredPath, 'p');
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
    // Saving and launching are decided apart: No skips the save but still launches, and only
    // Cancel skips both.
    const Case cases[] = {
        {"Yes saves and launches", QMessageBox::Yes, true, true},
        {"No launches the file as it was", QMessageBox::No, false, true},
        {"Cancel advises and launches nothing", QMessageBox::Cancel, false, false},
    };
    for (const Case& c : cases) {
        // Each pass ends by deleting the game window, which sets game_ to null. The first pass
        // uses the window from SetUp, the later ones make their own.
        if (game_.isNull()) {
            game_ = new TGameF(vxtest::session());
            game_->show();
        }
        // A note left by the pass before would satisfy started() at once, and would make the
        // Cancel case look as if something had been launched.
        QFile::remove(wp_ + ".started");
        // The quotes and the space in the name check that the path reaches the word processor
        // whole, as one argument.
        const QString file = dirs_.recordDir() + "old \"one\".DOC";
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
        old.close();
        vxtest::session().records.record().paragraphFile = vx::fromQt(file);
        PublishingMenuWindow* menu = open();
        // The first reply answers the question. The second is for the message after it, which in
        // the Cancel case is the advice about the save button.
        MessageAnswerer answers({c.answer, QMessageBox::Ok});
        menu->WordB->click();
        ASSERT_GE(answers.seen().size(), 1u) << c.name;
        EXPECT_EQ(answers.seen()[0].caption, "Confirm") << c.name;
        EXPECT_EQ(answers.seen()[0].text, "Overwrite \"old \"one\".DOC?\"") << c.name;
        EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Read before any launch is waited for: Yes has already replaced the text with the empty
        // paragraph's line ending, while No and Cancel leave "earlier" alone.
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
    // The setting is a command line with an argument. The message below shows it whole, not just
    // the program's name.
    vxtest::session().settings.WordProcessor = "no-such-word-processor -x";
    vxtest::session().settings.SpellingCheck = true;
    PublishingMenuWindow* menu = open();
    // The second button finds the file saved by the first and asks first.
    const std::pair<QToolButton*, std::vector<QMessageBox::StandardButton>> presses[] = {
        {menu->WordB, {QMessageBox::Ok}}, {menu->SpellB, {QMessageBox::Yes, QMessageBox::Ok}}};
    // The replies differ because the first press leaves a file behind. Word Processor meets only
    // the report, while Spell check must first be told Yes to overwrite and then meets the same
    // report, so back() is the report in both.
    for (const auto& [button, replies] : presses) {
        MessageAnswerer answers(replies);
        button->click();
        ASSERT_EQ(answers.seen().size(), replies.size());
        EXPECT_EQ(answers.seen().back().caption, "Program not found");
        EXPECT_EQ(answers.seen().back().text, "no-such-word-processor -x");
        EXPECT_EQ(answers.seen().back().icon, QMessageBox::NoIcon);
        EXPECT_FALSE(gameClosed());
        EXPECT_EQ(vxtest::screens().PublishingMenu, menu);
    }
    // The paragraph was saved all the same, and New Topic is enabled.
    EXPECT_TRUE(QFile::exists(defaultFile()));
    // New Topic was disabled when the menu opened and is enabled by the save, whether or not a
    // program could be started afterwards.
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
    // The slow script's folder comes first so that its xdg-mime is the one found. The system
    // folders stay on the path because the script itself needs sleep.
    qputenv("PATH", bin.toLocal8Bit() + ":/bin:/usr/bin");
    vxtest::session().settings.WordProcessor = "no-such-word-processor";
    PublishingMenuWindow* menu = open();
    QPointer<PublishingMenuWindow> watched(menu);
    int pressesTaken = 0;
    // Counts the presses the button really takes. A mouse click on a disabled widget emits no
    // clicked signal, so the count stays at 1 if the menu is disabled in time.
    QObject::connect(menu->WordB, &QToolButton::clicked, [&] { ++pressesTaken; });
    // 150 ms falls well inside the script's 400 ms. The timer can fire then only because events
    // are still handled while the desktop is asked, which is also why a second press has to be
    // kept out.
    QTimer::singleShot(150, [&] {
        if (!watched) return;
        EXPECT_FALSE(watched->isEnabled());
        QTest::mouseClick(watched->WordB, Qt::LeftButton);  // a second press while the first waits
    });
    // The second Ok is a spare: if the second press were taken, its message would be answered too
    // and show up in the count below.
    MessageAnswerer answers({QMessageBox::Ok, QMessageBox::Ok});
    menu->WordB->click();
    qputenv("PATH", oldPath);
    EXPECT_EQ(pressesTaken, 1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, "Program not found");
    // The menu has to be enabled again after a failed start, or the student could not go on to
    // save or print.
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(PublishingMenu, SpellCheckWithoutAKeySequenceNeitherSavesNorStarts) {
    vxtest::session().settings.SpellingCheck = true;
    // SetUp gives a key sequence, so it has to be cleared here to reach the unconfigured case.
    vxtest::session().settings.SpellingStart.clear();
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Ok});
    menu->SpellB->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Spell check option is not configured.");
    // An empty name and no file show that the key sequence is checked before the save, not after
    // it.
    EXPECT_TRUE(wp().empty());
    EXPECT_FALSE(QFile::exists(defaultFile()));
    EXPECT_FALSE(QFile::exists(wp_ + ".started"));
}

TEST_F(PublishingMenu, NewTopicAskedNoOnlyStopsTheStar) {
    // click() does nothing on a disabled button, so the record needs a saved file before the menu
    // opens or New Topic could not be pressed.
    vxtest::session().records.record().paragraphFile = vx::fromQt(defaultFile());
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
    vxtest::session().records.record().paragraphFile = vx::fromQt(defaultFile());
    PublishingMenuWindow* menu = open();
    MessageAnswerer answers({QMessageBox::Yes});
    menu->NewPB->click();
    EXPECT_TRUE(wp().empty());
    EXPECT_TRUE(vxtest::session().lesson.TopicFile == nullptr);
}

// A help box read and closed gives the keys back to the window that had
// them: the menu's letters work again at once.
TEST_F(PublishingWithDraft, AfterTheHelpBoxTheMenusLettersWork) {
    PublishingMenuWindow* menu = open();
    game_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game_));
    // The draft and the instruction box exist as well, so the menu is made the active window
    // explicitly; it is the one that must get the keys back.
    game_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(menu->parentWidget()));
    menu->SaveB->setFocus();
    vxtest::session().lesson.StepHelp = "Save or print it.";
    QTest::keyClick(menu->SaveB, Qt::Key_F1);
    ASSERT_FALSE(vxtest::screens().HelpBox.isNull());
    QPointer<InstructionBox> help = vxtest::screens().HelpBox;
    // The key goes to whatever has the focus, not to the box directly, so this works only if the
    // help box took the focus when it opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(vxtest::waitUntil([&] { return help.isNull(); }));
    EXPECT_EQ(game_->mdiArea()->activeSubWindow(), menu->parentWidget());
    // Static so that the runner below can count without capturing anything. It is set to 0
    // separately because a static keeps its value if the test is repeated in one run.
    static int dialogs;
    dialogs = 0;
    vx::setSaveDialogRunner([](QWidget*, const QString&, const QString&) {
        ++dialogs;
        return QString();
    });
    // Alt+S is sent to the focused widget, so it reaches Save only if the focus came back to the
    // game window. The runner returns an empty name, as a cancelled dialog does, and nothing is
    // saved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(vxtest::waitUntil([] { return dialogs == 1; }));
}

TEST_F(PublishingWithDraft, HelpTwiceLeavesOneHowToUseBox) {
    PublishingMenuWindow* menu = open();
    menu->HelpB->click();
    QPointer<InstructionBox> first = vxtest::screens().HowToUseBox;
    ASSERT_FALSE(first.isNull());
    menu->HelpB->click();
    // Deletes at once the objects waiting for deleteLater(), so that a first box that was replaced
    // is really gone before the pointers are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstructionBox* box = vxtest::screens().HowToUseBox;
    ASSERT_NE(box, nullptr);
    // Both ways of ending with one box are accepted: the first was deleted and replaced, or it was
    // used again.
    EXPECT_TRUE(first.isNull() || first == box);
    int boxes = 0;
    for (QMdiSubWindow* w : game_->mdiArea()->subWindowList())
        if (w->windowTitle() == "How to use" && w->isVisible()) ++boxes;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(box->boxColor(), QColor(255, 255, 0));
    EXPECT_EQ(box->width(), 600);
    EXPECT_EQ(box->x(), 20);
    // The box's bottom edge stands 61 pixels above the bottom of the area. With an area 500 high
    // and a box of 250, y is 500 - 250 - 61 = 189.
    EXPECT_EQ(box->y(), game_->mdiArea()->viewport()->height() - box->height() - 61);
    const QStringList lines = box->textLines();
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Congratulations! You have finished your paragraph.");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[12], "If you wish to end this program, press the Exit button (on the top bar with a picture of a door).");
}

TEST_F(PublishingWithDraft, NewTopicReleasesTheInterpreterAtTheScriptsStart) {
    auto& s = vxtest::session();
    const QString script = dirs_.writeProgramFile("lesson.scr", "//title\r\nT\r\nline\r\n");
    s.lesson.ScriptFile = std::make_unique<TFileU>(vx::systemStorage(), vx::fromQt(script));
    // Two lines are read to move the script off its start. Otherwise the position of 0 checked at
    // the end would prove nothing.
    s.lesson.ScriptFile->NextLine();
    s.lesson.ScriptFile->NextLine();
    s.lesson.TopicFile = std::make_unique<TFileU>(vx::systemStorage(), vx::fromQt(script));
    s.records.record().paragraphFile = vx::fromQt(defaultFile());
    // Opened as the lesson opens it, with its New Topic going to the lesson.
    ASSERT_TRUE(vx::openPublishing(vxtest::session(), QRect(0, 0, 632, 99)));
    PublishingMenuWindow* menu = vxtest::screens().PublishingMenu;
    // The OK button is showing before the press, so its disappearance afterwards is the work of
    // New Topic.
    ASSERT_TRUE(vxtest::screens().InstructionBox->PressB->isVisible());
    MessageAnswerer answers({QMessageBox::Yes});
    menu->NewPB->click();
    EXPECT_FALSE(vxtest::screens().InstructionBox->PressB->isVisible());
    EXPECT_EQ(s.lesson.ScriptFile->Position(), 0);
    EXPECT_TRUE(s.lesson.TopicFile == nullptr);
    EXPECT_TRUE(wp().empty());
}

// The menu's Help shares its letter with the game window's: Alt+H is the
// game window's Help (the current step's help), from the menu as anywhere.
TEST_F(PublishingMenu, AltHIsTheGameWindowsHelp) {
    vxtest::session().lesson.StepHelp = "Save or print it.";
    PublishingMenuWindow* menu = open();
    game_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game_));
    menu->SaveB->setFocus();
    QTest::keyClick(menu->SaveB, Qt::Key_H, Qt::AltModifier);
    // A button's letter presses it as a click shown for a moment.
    ASSERT_TRUE(vxtest::waitUntil([] { return !vxtest::screens().HelpBox.isNull(); }));
    EXPECT_EQ(vxtest::screens().HelpBox->textLines(), QStringList({"Save or print it."}));
    EXPECT_TRUE(vxtest::screens().HowToUseBox.isNull());
    EXPECT_TRUE(menu->HelpB->text().contains("&H"));
}

// The darkest pixel of a button's caption as drawn: right of its picture,
// inside its bevel.
int darkest(QWidget* button) {
    // On a button of 113 by 25, drawn one pixel to one, this looks at columns 26 to 106 and rows 5
    // to 19. The search starts from white, 255, which is also the result if the button is too
    // small to have such an area.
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
    // The two limits, 64 and 32, lie apart so that a caption of in-between darkness fails both
    // checks. The same button is measured twice, so nothing but its enabled state differs.
    EXPECT_GT(darkest(menu->NewPB), 64) << "the disabled New Topic is drawn in black";
    menu->NewPB->setEnabled(true);
    EXPECT_LT(darkest(menu->NewPB), 32) << "the enabled New Topic lost its black caption";
}

}  // namespace
