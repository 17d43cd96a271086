/*
 * Runs the publishing features against a real X server, with a separate receiver program standing
 * in for the word processor. The receiver logs its argument, its activation and its key events to
 * a file in the fixture's temporary directory, and the tests poll that file because the other
 * process runs at its own pace. Some tests start the receiver directly, others through the spell
 * check or the import window. Session and desktop connection are shared by the whole run, so the
 * fixture resets both before and after each test.
 */
#include "x11_test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/text.h"
#include "platform/launch.h"
#include "platform/plugins.h"
#include "pubtest.h"
#include "support/session.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/publishing/import_window.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/publishing/text_error_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class X11Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp here and the test body does not run, but TearDown still does; it
        // finds receiver_ at 0 and asks no window to close.
        if (!x11test::haveServer) GTEST_SKIP() << "Xvfb is not installed";
        vxtest::resetSession();
        vx::setDesktopWindows(nullptr);
        log_ = dir_.filePath("keys.log");
        // Has to be set before a receiver starts, because a child process takes over the
        // environment as it is at its start.
        qputenv("VEXUM_KEYLOG", log_.toLocal8Bit());
    }
    void TearDown() override {
        // The close request goes out before the desktop connection is reset. A test that has seen
        // its receiver close sets receiver_ back to 0.
        if (receiver_ != 0) vx::desktopWindows().requestClose(receiver_);
        vx::setPluginDirs({});
        vx::setDesktopWindows(nullptr);
        vxtest::resetSession();
    }
    // A log that does not exist yet gives an empty list, so polling can begin before the receiver
    // has written anything. The empty string that split leaves after the last newline is removed.
    QStringList logLines() {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        lines.removeAll(QString());
        return lines;
    }
    // Matches a whole log line, not a part of one: "release" alone would not match "release S".
    bool logHas(const QString& line) {
        return vxtest::waitUntil([&] { return logLines().contains(line); });
    }
    // Starts the receiver on `file` and waits until it has the focus.
    void startReceiver(const QString& file) {
        // Taken before the start, since the wait below is for a foreground window other than this
        // one. Taken later, it could already be the receiver's and there would be no change to
        // wait for.
        const vx::WindowRef before = vx::foregroundWindow();
        ASSERT_TRUE(vx::startProgram({QStringLiteral(VEXUM_KEYRECEIVER)}, file));
        vx::WaitForOtherForeground(before);
        ASSERT_TRUE(logHas("active"));
        receiver_ = vx::foregroundWindow();
    }
    // The publishing menu over a lesson window (in `game`) whose spell check
    // hands student `name`'s paragraph of class 5A to the receiver and
    // types Alt+T, S.
    PublishingMenuWindow* spellCheckMenu(const char* name, QPointer<TGameF>& game) {
        // The paragraph file is saved beside the record file, under the student's name, an
        // underscore, the class and the extension: "ANN" of 5A gives ANN_5A.DOC in dir_. The
        // receiver is configured as the word processor, so the click on SpellB starts it with that
        // file.
        vx::Session& session = vxtest::session();
        session.settings.RecordDir = vx::fromQt(dir_.filePath("STUDENTS.TLN"));
        session.records.record().name = name;
        session.records.record().classCode = "5A";
        session.settings.WordProcessorExtension = "DOC";
        session.settings.WordProcessor = VEXUM_KEYRECEIVER;
        session.settings.SpellingCheck = true;
        session.settings.SpellingStart = "TS";
        game = new TGameF(session);
        game->show();
        return vx::openPublishingMenu(session, 632);
    }
    QTemporaryDir dir_;
    QString log_;
    vx::WindowRef receiver_ = 0;
};

TEST_F(X11Desktop, MenuKeysReachTheFocusedProgram) {
    startReceiver(dir_.filePath("a b.DOC"));
    EXPECT_TRUE(vx::desktopWindows().knowsWindows());
    ASSERT_TRUE(vx::SendMenuKeys("TS"));
    // The release of S is the last event of the sequence, so the log is complete when it is
    // compared below.
    ASSERT_TRUE(logHas("release S"));
    QStringList keys = logLines().filter(QRegularExpression("^(press|release) "));
    // Alt belongs to the first letter only. T goes down while Alt is held, Alt is released before
    // T, and S then arrives without a modifier.
    EXPECT_EQ(keys, (QStringList{"press Alt alt", "press T alt", "release Alt", "release T", "press S", "release S"}));
}

TEST_F(X11Desktop, WindowExistsUntilItIsAskedToClose) {
    startReceiver(dir_.filePath("x.DOC"));
    ASSERT_NE(receiver_, 0u);
    EXPECT_EQ(vx::desktopWindows().exists(receiver_), std::optional<bool>(true));
    ASSERT_TRUE(vx::desktopWindows().requestClose(receiver_));
    // exists() gives an optional, and an empty one does not equal false. The wait therefore ends
    // on a definite "gone", not on "unknown".
    EXPECT_TRUE(vxtest::waitUntil([&] { return vx::desktopWindows().exists(receiver_) == false; }));
    receiver_ = 0;
    EXPECT_EQ(vx::desktopWindows().exists(0x7ffffff0), std::optional<bool>(false));
}

TEST_F(X11Desktop, SpellCheckSavesStartsTheWordProcessorAndSendsTheKeys) {
    QPointer<TGameF> watch;
    PublishingMenuWindow* menu = spellCheckMenu("O'NEIL; ANN", watch);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->SpellB->isVisible());
    menu->SpellB->click();
    // In the file name the semicolon becomes %3B, while the apostrophe, the comma-free space and
    // the letters stay as they are.
    const QString file = dir_.filePath("O'NEIL%3B ANN_5A.DOC");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(vxtest::session().records.record().paragraphFile, vx::fromQt(file));
    ASSERT_TRUE(logHas("release S"));
    EXPECT_EQ(logLines().first(), "arg " + file);
    QStringList keys = logLines().filter(QRegularExpression("^(press|release) "));
    EXPECT_EQ(keys, (QStringList{"press Alt alt", "press T alt", "release Alt", "release T", "press S", "release S"}));
    // Read after the keys have arrived, when the receiver has the focus, so that TearDown closes
    // the word processor which the menu started.
    receiver_ = vx::foregroundWindow();
    // The lesson ends as with Exit.
    EXPECT_TRUE(vxtest::waitUntil([&] { return watch.isNull() || !watch->isVisible(); }));
    // The pointer is null if the lesson window has already deleted itself, and deleting null does
    // nothing.
    delete watch.data();
}

// Linux lists every file mapped into the process here, so a loaded libXtst shows up by name.
bool xTestMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libXtst");
}

// The X Test extension's library comes with its plugin at the first key sent:
// finding and watching windows needs none of it.
TEST_F(X11Desktop, TheXTestLibraryIsLoadedWithTheFirstKey) {
    // The check needs a process that has sent no keys yet. Tests above this one send some, so it
    // gets to its assertions when it is run by itself.
    if (xTestMapped()) GTEST_SKIP() << "an earlier test of this run has sent keys";
    startReceiver(dir_.filePath("x.DOC"));
    EXPECT_EQ(vx::desktopWindows().exists(receiver_), std::optional<bool>(true));
    EXPECT_FALSE(xTestMapped());
    ASSERT_TRUE(vx::SendMenuKeys("T"));
    EXPECT_TRUE(xTestMapped());
    EXPECT_TRUE(logHas("release T"));
}

// Without the plugin the desktop still knows the windows, but types nothing:
// the spell-check hand-over tells the student, as on a server without the
// extension, and the lesson ends with the paragraph open in the word processor.
TEST_F(X11Desktop, WithoutTheXTestPluginTheHandOverSaysNoKeysCanBeTyped) {
    QTemporaryDir noPlugins;
    // An empty directory as the only place to look means that no plugin is found. TearDown puts
    // the default back.
    vx::setPluginDirs({noPlugins.path()});
    vx::setDesktopWindows(nullptr);
    QPointer<TGameF> watch;
    PublishingMenuWindow* menu = spellCheckMenu("ANN", watch);
    ASSERT_NE(menu, nullptr);
    QString told;
    QTimer answer;
    // The message box is modal and blocks inside click() below, so the answer has to come from a
    // timer that fires in the box's own event loop.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(20);
    menu->SpellB->click();
    EXPECT_TRUE(told.startsWith("The spell checker could not be opened")) << told.toStdString();
    EXPECT_TRUE(vx::desktopWindows().knowsWindows());
    ASSERT_TRUE(logHas("arg " + dir_.filePath("ANN_5A.DOC")));
    EXPECT_TRUE(logLines().filter(QRegularExpression("^(press|release) ")).isEmpty());
    receiver_ = vx::foregroundWindow();
    EXPECT_TRUE(vxtest::waitUntil([&] { return watch.isNull() || !watch->isVisible(); }));
    delete watch.data();
}

// The student copies in the word processor and closes it; on X11 the text
// leaves with the program unless it was taken while the program ran.
TEST_F(X11Desktop, ImportTakesTheTextCopiedBeforeTheWordProcessorCloses) {
    // The chooser lambda captures nothing and can reach only a variable with static storage. The
    // value is assigned separately because an initializer would run once, while dir_ is new for
    // each run of the test.
    static QString document;
    document = dir_.filePath("story.DOC");
    {
        QFile f(document);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\tnot plain text" + QByteArray(200, 'x'));  // a tab: goes through the word processor
    }
    vxtest::session().settings.RecordDir = vx::fromQt(dir_.filePath("STUDENTS.TLN"));
    vxtest::session().settings.WordProcessorExtension = "DOC";
    vxtest::session().settings.WordProcessor = VEXUM_KEYRECEIVER;
    // Read by the receiver as the text to copy. It is removed again below so that receivers of
    // later tests do not copy.
    qputenv("VEXUM_COPY", "Copied in the word processor. It quit at once.");
    vx::setImportFileChooser([](QWidget*, const QString&, const QString&) { return document; });

    vx::openImportWindow(vxtest::session());
    QPointer<TextImportWindow> form = vxtest::screens().ImportForm.data();
    ASSERT_TRUE(form);
    std::vector<std::string> sentences;
    bool asked = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* help = qobject_cast<TextErrorDialog*>(w); help && help->isVisible() && help->BitBtn1->isVisible())
                help->BitBtn1->click();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->text() == "Import this file?" && !asked) {
            asked = true;
            // The sentences are taken while the question is open, before No turns the import down.
            if (form) sentences = form->SentenceList;
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(20);
    form->BitBtn1->click();
    // The import goes on after click() returns, since it depends on the other program, so the end
    // is awaited through the flag.
    EXPECT_TRUE(vxtest::waitUntil([&] { return asked; }));
    qunsetenv("VEXUM_COPY");
    vx::setImportFileChooser(nullptr);
    EXPECT_TRUE(logHas("quit"));
    EXPECT_EQ(sentences, (std::vector<std::string>{"Copied in the word processor.", "It quit at once."}));
    delete form.data();
    QGuiApplication::clipboard()->clear();
}

}  // namespace
