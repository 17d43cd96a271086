/*
 * Drives the text import window through its own buttons, with the file chooser, the message boxes
 * and the desktop replaced by scripted ones. A test puts text in a file or on the clipboard, opens
 * the window, clicks, and then compares SentenceList, the view and the messages seen. The session,
 * the hooks and the clipboard are shared by the whole process, so the fixture resets them around
 * the tests. A second fixture builds on the first for documents that have to pass through a word
 * processor. Answers have to be lined up before the click, because the click itself runs the
 * import.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "core/record_file.h"
#include "core/text.h"
#include "core/text_split.h"
#include "platform/launch.h"
#include "pubtest.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "ui/session/session.h"
#include "ui/publishing/import_start.h"
#include "ui/publishing/import_window.h"
#include "ui/publishing/text_error_dialog.h"

namespace {

using pubtest::MessageAnswerer;

class ImportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        // The setting holds the path of a file, not of a folder; the open dialog is later expected
        // to start in the folder part alone.
        vxtest::session().settings.RecordDir = vx::fromQt(dirs_.recordDir() + "STUDENTS.TLN");
        vxtest::session().settings.WordProcessorExtension = "DOC";
        // Text left by an earlier test would enable ClipB, which ShowsItsButtonsAndFilters expects
        // to be disabled.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        vx::setImportFileChooser(nullptr);
        vx::setDesktopWindows(nullptr);
        // The form goes before the session is reset. When a test has already got rid of it the
        // pointer is null, and deleting null does nothing.
        delete vxtest::screens().ImportForm.data();
        vxtest::resetSession();
    }
    TextImportWindow* open() {
        vx::openImportWindow(vxtest::session());
        TextImportWindow* form = vxtest::screens().ImportForm;
        EXPECT_NE(form, nullptr);
        return form;
    }
    // The open dialog answers with this file.
    static QString& chosen() {
        // Being static, the path can be reached by the chooser lambda in chooseFile() without a
        // capture. It outlives the test, but chooseFile() overwrites it before the chooser is
        // installed.
        static QString path;
        return path;
    }
    void chooseFile(const QByteArray& bytes) {
        chosen() = dirs_.writeProgramFile("import.txt", bytes);
        vx::setImportFileChooser([](QWidget*, const QString&, const QString&) { return chosen(); });
    }
    vxtest::TestDirs dirs_;
};

TEST_F(ImportWindow, ShowsItsButtonsAndFilters) {
    TextImportWindow* form = open();
    EXPECT_EQ(form->windowTitle(), "Import text file");
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form->BitBtn1->text(), "&Import");
    EXPECT_EQ(form->ClipB->text(), "Clip&board ");
    EXPECT_EQ(form->BitBtn2->text(), "&Cancel");
    EXPECT_EQ(form->BitBtn1->geometry(), QRect(8, 8, 75, 25));
    EXPECT_EQ(form->ClipB->geometry(), QRect(88, 8, 75, 25));
    EXPECT_EQ(form->BitBtn2->geometry(), QRect(168, 8, 75, 25));
    EXPECT_FALSE(form->ClipB->isEnabled());  // the clipboard holds no text
    EXPECT_EQ(vx::importFilters(), (QStringList{"Text files (TXT) (*.txt)", "Documents (DOC) (*.doc)",
                                                "Rich Text Format (RTF) (*.rtf)"}));
    QPointer<TextImportWindow> watch(form);
    form->BitBtn2->click();
    // A widget released with deleteLater() goes only when its DeferredDelete event is handled. No
    // event loop runs in the test body, so the event is sent by hand before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ImportWindow, OpenDialogStartsInTheRecordFolderOrElseTheStudentsOwn) {
    static QString offered;
    vx::setImportFileChooser([](QWidget*, const QString& folder, const QString&) {
        offered = folder;
        // An empty path stands for a dialog left without a choice, so nothing is loaded and only
        // the offered folder matters.
        return QString();
    });
    struct Case {
        QString recordDir;
        QString folder;
    } cases[] = {
        {dirs_.recordDir() + "STUDENTS.TLN", dirs_.recordDir()},
        {QString(), QDir::homePath() + "/"},  // before the first sign-in
    };
    for (const Case& c : cases) {
        vxtest::session().settings.RecordDir = vx::fromQt(c.recordDir);
        // Without clearing, a case in which the chooser is not called could pass on the folder of
        // the case before.
        offered.clear();
        open()->BitBtn1->click();
        EXPECT_EQ(offered, c.folder);
    }
}

// Both a full stop and the end of a paragraph close an entry, so "Second line" stands alone
// without a stop. The empty line becomes an empty entry, and the line end after "Third." adds
// nothing: four entries in all.
TEST_F(ImportWindow, PlainFileSplitsAndIsConfirmed) {
    chooseFile("First line. Second line\r\n\r\nThird.\r\n");
    TextImportWindow* form = open();
    MessageAnswerer answers({QMessageBox::Yes});
    form->BitBtn1->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Import this file?");
    EXPECT_EQ(answers.seen()[0].caption, "Confirm");
    EXPECT_EQ(form->SentenceList, (std::vector<std::string>{"First line.", "Second line", "", "Third."}));
    // Import is pending: the window stays, hidden.
    EXPECT_EQ(vxtest::screens().ImportForm, form);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ImportWindow, Utf8FileIsShownAsWrittenAndWhatCannotBeKeptIsSaidOnce) {
    // The literals are split because a hex escape takes in as many hex digits as follow: "\x9C"
    // directly before "Caf" would swallow all three letters.
    chooseFile("\xEF\xBB\xBF\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D, \xCF\x80 \xCF\x80.\r\n");
    TextImportWindow* form = open();
    MessageAnswerer answers({QMessageBox::Ok, QMessageBox::Yes});
    form->BitBtn1->click();
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[0].text, vx::replacedCharactersNotice());
    EXPECT_EQ(answers.seen()[1].text, "Import this file?");
    EXPECT_EQ(form->RichEdit1->toPlainText(), QString::fromUtf8("“Café”, ? ?.\n"));
    // Sentences are kept one byte to a character: the curly quotes become 0x93 and 0x94 and the
    // accented letter 0xE9, as in Windows-1252. Pi has no place there and becomes a question mark.
    // It occurs twice, yet the notice comes once.
    EXPECT_EQ(form->SentenceList, (std::vector<std::string>{"\x93" "Caf\xE9\x94, ? ?."}));
}

TEST_F(ImportWindow, RichTextIsShownFormattedAndSplitAsText) {
    chooseFile("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Bold start.} Then more\\par and the end.\\par\\par Last.}");
    TextImportWindow* form = open();
    MessageAnswerer answers({QMessageBox::Yes});
    form->BitBtn1->click();
    // A single \par inside the running text is joined with a space, giving "Then more and the
    // end.", while the double \par leaves an empty entry between paragraphs.
    EXPECT_EQ(form->SentenceList, (std::vector<std::string>{"Bold start.", "Then more and the end.", "", "Last."}));
    EXPECT_FALSE(form->RichEdit1->toPlainText().contains("rtf"));
    QTextCursor cursor(form->RichEdit1->document());
    // charFormat() describes the character before the cursor, so position 1 gives the format of
    // the first letter, the bold "B".
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(ImportWindow, NoAtTheConfirmationClosesTheWindow) {
    chooseFile("Just this.");
    open();
    MessageAnswerer answers({QMessageBox::No});
    // The form is reached through the session's pointer, which turns null when the window is
    // deleted, rather than through a raw pointer that would dangle.
    vxtest::screens().ImportForm->BitBtn1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vxtest::screens().ImportForm.isNull());
}

TEST_F(ImportWindow, TooLongSentenceStopsTheImportAndKeepsTheWindow) {
    // The second sentence comes to 514 characters, 513 letters and the full stop, and is refused.
    chooseFile("Short one. " + QByteArray(513, 'x') + ".");
    TextImportWindow* form = open();
    MessageAnswerer answers({QMessageBox::Ok});
    form->BitBtn1->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Unable to import file");
    EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Ok);
    // Sentences split before the one that failed stay in the list. There was just one message, so
    // no confirmation was asked for.
    EXPECT_EQ(form->SentenceList, std::vector<std::string>{"Short one."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->RichEdit1->toPlainText().startsWith("Short one."));
}

TEST_F(ImportWindow, ClipboardTextIsImported) {
    // The clipboard is filled before the window opens, so that ClipB is already enabled when it is
    // checked.
    QGuiApplication::clipboard()->setText("From the clipboard. Two.");
    TextImportWindow* form = open();
    EXPECT_TRUE(form->ClipB->isEnabled());
    MessageAnswerer answers({QMessageBox::Yes});
    form->ClipB->click();
    EXPECT_EQ(form->SentenceList, (std::vector<std::string>{"From the clipboard.", "Two."}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ImportWindow, ClipboardTextBeyondTheLimitIsShortenedToWholeSentencesAndSaidSo) {
    // The clipboard gives at most 65534 characters; the cut falls after the
    // last whole sentence, or after the last whole word when there is no
    // full stop, and the student is told before the confirmation.
    QString sentences;
    // One digit from i % 10 keeps each sentence at 12 characters, 120000 in all. The limit of
    // 65534 holds 5461 of them, 65532 characters, and the two characters left over belong to a
    // sentence that is dropped.
    for (int i = 0; i < 10000; ++i) sentences += QString("Dog %1 runs. ").arg(i % 10);
    QString words;  // paragraphs of three words, without a full stop
    while (words.size() < 100000) words += "big red dog\n\n";
    // The floors follow from the limit. A paragraph of the second text takes 13 characters with
    // its two line ends, so 5041 fit into 65534 with one character over; the test asks for 5040.
    struct Case {
        const char* name;
        QString text;
        const char* notice;
        std::string sentence;  // what every sentence taken is
        size_t atLeast;        // and at least how many there are
    };
    const Case cases[] = {
        {"ten thousand short sentences", sentences,
         "The text on the clipboard is too long to import in full. Only its beginning, up to the end of the last "
         "whole sentence that fits, will be imported.",
         "Dog * runs.", 5461},
        {"words and empty lines only", words,
         "The text on the clipboard is too long to import in full. Only its beginning, up to the last whole word "
         "that fits, will be imported.",
         "big red dog", 5040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(c.text);
        TextImportWindow* form = open();
        MessageAnswerer answers({QMessageBox::Ok, QMessageBox::Yes});
        form->ClipB->click();
        ASSERT_EQ(answers.seen().size(), 2u);
        EXPECT_EQ(answers.seen()[0].text, c.notice);
        EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(answers.seen()[1].text, "Import this file?");
        size_t taken = 0;
        for (const std::string& s : form->SentenceList) {
            // Empty entries come from the empty lines between paragraphs and are not counted as
            // sentences.
            if (s.empty()) continue;
            ++taken;
            std::string pattern = c.sentence;
            // The star lets one position differ: the character found there is copied into the
            // pattern, so "Dog 7 runs." matches "Dog * runs." while a sentence cut short does not.
            if (const size_t star = pattern.find('*'); star != std::string::npos) pattern[star] = s[star];
            // A fatal check ends the test at the first mismatch instead of reporting thousands.
            ASSERT_EQ(s, pattern) << "entry " << taken;
        }
        EXPECT_GE(taken, c.atLeast);
        // The confirmed window is only hidden, so it is removed here and the next case opens one
        // of its own.
        delete form;
    }
}

TEST_F(ImportWindow, ClipboardTextWithinTheLimitIsTakenWithoutANotice) {
    QString text;
    // The text ends exactly on the limit: 5461 sentences of 12 characters and the two letters of
    // "Go" make 65534. The last entry has no full stop, so it would be the first thing lost if the
    // text were shortened.
    for (int i = 0; i < 5461; ++i) text += "Dog 1 runs. ";  // 65532 characters
    text += "Go";
    ASSERT_EQ(text.size(), 65534);
    QGuiApplication::clipboard()->setText(text);
    TextImportWindow* form = open();
    MessageAnswerer answers({QMessageBox::Yes});
    form->ClipB->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Import this file?");
    EXPECT_EQ(form->SentenceList.size(), 5462u);
    EXPECT_EQ(form->SentenceList.back(), "Go");
}

// With neither a full stop nor a space there is no place to cut, so the refusal is the one message
// and the notice about shortening does not appear.
TEST_F(ImportWindow, AHundredThousandCharactersWithoutAFullStopAreRefused) {
    QGuiApplication::clipboard()->setText(QString(100000, 'w'));
    TextImportWindow* form = open();
    MessageAnswerer answers({QMessageBox::Ok});
    form->ClipB->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Unable to import file");
    EXPECT_TRUE(form->SentenceList.empty());
    EXPECT_TRUE(form->isVisible());
}

// A desktop on which the word processor comes forward at once and closes when
// the test says so.
class ScriptedDesktop : public vx::DesktopWindows {
public:
    // What exists() answers. A test sets it to false to play the word processor being closed,
    // which ends the waiting.
    bool open = true;
    // The window last asked to close, or 0 if none was.
    vx::WindowRef asked = 0;
    // Counts the calls of foreground(): the first gives window 1, later ones give 77, the word
    // processor's window in these tests.
    int asks = 0;
    // This program is in front until the word processor has been started.
    vx::WindowRef foreground() override { return asks++ == 0 ? 1 : 77; }
    std::optional<bool> exists(vx::WindowRef) override { return open; }
    // Notes the request and reports success but leaves `open` as it is, so the window still counts
    // as existing afterwards.
    bool requestClose(vx::WindowRef w) override {
        asked = w;
        return true;
    }
    bool key(int, bool) override { return false; }
};

class Conversion : public ImportWindow {
protected:
    void SetUp() override {
        // The base has to run first: it resets the session, which would otherwise wipe the word
        // processor set below.
        ImportWindow::SetUp();
        // A document: a tab among its first 128 bytes.
        chooseFile("Converted\ttext" + QByteArray(200, ' '));
        auto desktop = std::make_unique<ScriptedDesktop>();
        // The raw pointer is taken before ownership moves away. It serves the tests until
        // TearDown() puts another desktop in place.
        desktop_ = desktop.get();
        vx::setDesktopWindows(std::move(desktop));
        // The stand-in word processor does nothing but start.
        const QString wp = dirs_.writeProgramFile("wp", "#!/bin/sh\nexit 0\n");
        // The script can be started only with the execute bit set.
        QFile(wp).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        vxtest::session().settings.WordProcessor = vx::fromQt(wp);
    }
    // Presses Import and, once the instructions are up, runs `then`.
    void importAnd(const std::function<void(TextErrorDialog*)>& then) {
        TextImportWindow* form = open();
        QTimer poll;
        bool seen = false;
        // The click at the end does not return before the instructions have come up, so they are
        // handled from a timer that is already running.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TextErrorDialog* help = helpWindow();
            if (seen || help == nullptr) return;
            // Set before `then` runs, because `then` may let events through and the timer would
            // otherwise run it a second time.
            seen = true;
            EXPECT_FALSE(form->BitBtn1->isEnabled());
            EXPECT_EQ(help->windowTitle(), "Convert file");
            EXPECT_EQ(help->Memo1->toPlainText().split('\n').value(1),
                      "1. Start your word processor by pressing the \"OK' button below.");
            // The close box does nothing before a button is pressed.
            EXPECT_FALSE(help->close());
            then(help);
        });
        poll.start(10);
        form->BitBtn1->click();
        EXPECT_TRUE(seen);
    }
    static TextErrorDialog* helpWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<TextErrorDialog*>(w); h && h->isVisible()) return h;
        return nullptr;
    }
    ScriptedDesktop* desktop_ = nullptr;
};

TEST_F(Conversion, CancelKeepsTheLoadedText) {
    importAnd([](TextErrorDialog* help) { help->BitBtn2->click(); });
    TextImportWindow* form = vxtest::screens().ImportForm;
    EXPECT_TRUE(form->RichEdit1->toPlainText().startsWith("Converted\ttext"));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_EQ(helpWindow(), nullptr);
}

TEST_F(Conversion, ClipboardLeftByTheWordProcessorIsImported) {
    MessageAnswerer answers({QMessageBox::Yes});
    importAnd([this](TextErrorDialog* help) {
        help->BitBtn1->click();
        // The timer fires while the import waits for the word processor. The clipboard is filled
        // before the window is reported gone, since the import reads it once the waiting is over.
        QTimer::singleShot(50, [this] {
            EXPECT_EQ(vxtest::screens().ImportForm->RichEdit1->toPlainText(), "Waiting for word processor to close.");
            QGuiApplication::clipboard()->setText("Copied in the word processor. Yes.");
            desktop_->open = false;
        });
    });
    TextImportWindow* form = vxtest::screens().ImportForm;
    ASSERT_TRUE(vxtest::waitUntil([&] { return !answers.seen().empty(); }));
    EXPECT_EQ(form->SentenceList, (std::vector<std::string>{"Copied in the word processor.", "Yes."}));
    EXPECT_EQ(helpWindow(), nullptr);
}

TEST_F(Conversion, EmptyClipboardIsSaidInTheView) {
    importAnd([this](TextErrorDialog* help) {
        help->BitBtn1->click();
        QTimer::singleShot(50, [this] { desktop_->open = false; });
    });
    // SetUp() cleared the clipboard and nothing was put there, so the result is told in the view
    // without a message box.
    EXPECT_EQ(vxtest::screens().ImportForm->RichEdit1->toPlainText(), "No text is in the clipboard.");
    EXPECT_TRUE(vxtest::screens().ImportForm->BitBtn1->isEnabled());
}

TEST_F(Conversion, CancelWhileWaitingAsksTheWordProcessorToClose) {
    importAnd([this](TextErrorDialog* help) {
        help->BitBtn1->click();
        // The dialog may be gone when the timer fires; the guarded pointer is null then and the
        // click is skipped.
        QPointer<TextErrorDialog> h(help);
        QTimer::singleShot(50, [h] {
            if (h) h->BitBtn2->click();
        });
    });
    EXPECT_EQ(desktop_->asked, 77u);
    EXPECT_EQ(helpWindow(), nullptr);
}

TEST_F(Conversion, MissingWordProcessorIsReported) {
    vxtest::session().settings.WordProcessor = "no-such-program";
    const QByteArray oldPath = qgetenv("PATH");
    // A bare program name is looked up along PATH, so the search is pointed at the test's settings
    // folder. The old value is put back before the fatal check, which could leave the test early.
    qputenv("PATH", dirs_.settingsDir().toLocal8Bit());
    MessageAnswerer answers({QMessageBox::Ok});
    importAnd([](TextErrorDialog* help) { help->BitBtn1->click(); });
    qputenv("PATH", oldPath);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, "Program not found");
    EXPECT_EQ(answers.seen()[0].text, "no-such-program");
    EXPECT_TRUE(vxtest::screens().ImportForm->RichEdit1->toPlainText().startsWith("Converted"));
}

}  // namespace

namespace {

// Every step of the conversion help is in view: in the fonts at hand the
// designed 114 pixels left the fourth step below a scroll bar.
TEST(ConvertFileWindow, ShowsEveryStepWithoutScrolling) {
    auto* help = new TextErrorDialog;
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // A scroll bar whose maximum is 0 has nothing to scroll. The layout is settled only once the
    // window is exposed, hence the wait above.
    EXPECT_EQ(help->Memo1->verticalScrollBar()->maximum(), 0) << "the steps need scrolling";
    EXPECT_EQ(help->width(), 308);
    EXPECT_GE(help->height(), 114);
    // The dialog refuses to close until this is set, as importAnd() checks with its own close().
    help->CloseAllowed = true;
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
