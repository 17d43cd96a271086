/*
 * Checks how the directory for record files is put together, looked up and chosen on a first
 * start. The plain tests call the path functions directly. The FirstStart tests build a
 * SignInWorld, get past the title screen with start() and then drive the dialog by mouse and keys.
 * Answers to message boxes are queued in world->messages before the click that needs them, and the
 * boxes seen are read back afterwards. Results show in three places: the settings file, RecordDir
 * in the shared session, and the record file on disk.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>
#include <cerrno>

#include "platform/help_viewer.h"
#include "platform/save_file.h"
#include "platform/wait.h"
#include "support.h"
#include "support/saved_environment.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/app/title_screen.h"
#include "ui/records/record_location_dialog.h"
#include "ui/records/signin_window.h"

namespace {

// With a path already there, separators that lead the segment are dropped, one separator closes
// the result, and an empty segment adds nothing. In the last row 256 of the 300 letters are kept
// and the closing separator comes on top of them, so the result is 1 + 256 + 1 = 258 characters
// long.
TEST(RecordPath, AppendPathSegment) {
    struct Case {
        const char* name;
        std::string path, segment, result;
    };
    const Case cases[] = {
        {"empty segment changes nothing", "/srv/", "", "/srv/"},
        {"segment gets a separator", "/srv/", "class1", "/srv/class1/"},
        {"leading separators of a later segment go", "/srv/", "//class1", "/srv/class1/"},
        {"no second separator at the end", "/srv/", "class1/", "/srv/class1/"},
        {"a first segment from the root stays absolute", "", "//srv/records", "/srv/records/"},
        {"a relative first segment stays relative", "", "APPS/DATA", "APPS/DATA/"},
        {"at most 256 characters of a segment", "/", std::string(300, 'x'), "/" + std::string(256, 'x') + "/"},
    };
    for (const auto& c : cases) {
        // The function appends in place, so each row works on a copy of its const entry.
        std::string path = c.path;
        vx::AppendPathSegment(path, c.segment);
        EXPECT_EQ(path, c.result) << c.name;
    }
}

class EnvironmentVariables : public ::testing::Test {
protected:
    // Values from the shell that runs the tests would otherwise end up in the expected paths.
    void SetUp() override {
        for (const char* n : {"HV", "G", "D"}) qunsetenv(n);
    }
    // Constructed with the fixture object and so before SetUp() runs; created after the loop
    // there, it would find the three variables already gone.
    vxtest::SavedEnvironment saved_{"HV", "G", "D"};
};

// The order is HV, G, D, and a variable that is not set is passed over. G alone keeps its leading
// slash because it is then the first segment. Behind HV the slash goes: "/net", "/apps" and
// "class1/" read "/net/apps/class1/", with one separator between the parts and one at the end.
TEST_F(EnvironmentVariables, BuildThePathInTheirOrder) {
    EXPECT_EQ(vx::EnvironmentRecordPath(), "");
    qputenv("G", "/apps/data");
    EXPECT_EQ(vx::EnvironmentRecordPath(), "/apps/data/");
    qputenv("HV", "/net");
    qputenv("G", "/apps");
    qputenv("D", "class1/");
    EXPECT_EQ(vx::EnvironmentRecordPath(), "/net/apps/class1/");
    qputenv("G", "");  // empty counts as not set
    EXPECT_EQ(vx::EnvironmentRecordPath(), "/net/class1/");
}

// A lab's technician names the record location once per workstation, in the
// system settings folders; a user's own setting still wins.
TEST(RecordLocation, TheUsersPathElseTheFirstSystemFiles) {
    struct Case {
        const char* name;
        QByteArray own, first, second;  // Talorin.ini contents; empty: no file
        std::string location;
    };
    const QByteArray firstShare = "[Records]\r\nPath=/srv/first/\r\n";
    const QByteArray secondShare = "[Records]\r\nPath=/srv/second/\r\n";
    // Two rows carry the less obvious rules. A user's Path=Testing counts as no choice, so the
    // search goes on to the system folders. The first system file that exists ends the search even
    // if it names no path: the second file offers /srv/second/ in the last row, yet the answer is
    // "Testing", the same as with no file anywhere.
    const Case cases[] = {
        {"nothing anywhere", "", "", "", "Testing"},
        {"only the system file", "", "", secondShare, "/srv/second/"},
        {"the first system folder holding it wins", "", firstShare, secondShare, "/srv/first/"},
        {"the user's path wins", "[Records]\r\nPath=/home/own/\r\n", firstShare, "", "/home/own/"},
        {"a user's file without a path", "[Other]\r\nKey=1\r\n", firstShare, "", "/srv/first/"},
        {"a user's path left unset", "[Records]\r\nPath=Testing\r\n", "", secondShare, "/srv/second/"},
        {"a system file without a path", "", "[Other]\r\nKey=1\r\n", secondShare, "Testing"},
    };
    for (const Case& c : cases) {
        // Constructed inside the loop, because a Talorin.ini left over from one row would decide
        // the next one.
        vxtest::TestDirs dirs;
        const QString first = dirs.systemSettingsDir() + "first/";
        const QString second = dirs.systemSettingsDir() + "second/";
        QDir().mkpath(first);
        QDir().mkpath(second);
        // A relative entry is no folder of the workstation and is passed over.
        qputenv("XDG_CONFIG_DIRS", ("relative:" + first + ":" + second).toLocal8Bit());
        // Empty contents create no file at all. That keeps "no file" apart from "a file without a
        // path", which give different answers for the first system folder.
        const auto write = [](const QString& path, const QByteArray& contents) {
            QFile f(path);
            if (!contents.isEmpty() && f.open(QIODevice::WriteOnly)) f.write(contents);
        };
        write(dirs.settingsDir() + "Talorin.ini", c.own);
        write(first + "Talorin.ini", c.first);
        write(second + "Talorin.ini", c.second);
        EXPECT_EQ(vx::ReadRecordLocation(), c.location) << c.name;
    }
}

// The first start of a workstation: no location set, the dialog asks.
class FirstStart : public EnvironmentVariables {
protected:
    // The base class goes first, so that HV, G and D are already unset when the world is built.
    void SetUp() override {
        EnvironmentVariables::SetUp();
        world = std::make_unique<vxtest::SignInWorld>();
    }
    // Runs even when a test stopped at an ASSERT, so a fault injector that is still installed
    // cannot make the writes of later tests fail. The world goes before the base class part, the
    // reverse of SetUp().
    void TearDown() override {
        vx::setWriteFaultInjector(nullptr);
        world.reset();
        EnvironmentVariables::TearDown();
    }
    // Clicks the title screen away and waits for MainF to be gone before it looks for the dialog.
    // The result is null when no dialog came up, which one test relies on. It is a plain pointer,
    // so it does not turn null when the dialog is destroyed later.
    RecordLocationDialog* start() {
        TitleWindow* title = vx::CreateTitleScreen(vxtest::session(), {});
        QTest::mouseClick(title->PressSpaceB, Qt::LeftButton);
        // A function that returns a value cannot use the ASSERT form, so a timeout is reported
        // here and the run goes on to the return.
        EXPECT_TRUE(vxtest::waitUntil([] { return vxtest::screens().MainF.isNull(); }));
        return vxtest::screens().RecordLocationForm.data();
    }
    QByteArray settings() const { return vxtest::readFile(world->settingsFile()); }
    // RecordDir is a byte string while the paths of the test world are QStrings; this brings them
    // to one form for comparing.
    std::string dir(const QString& path) const { return vxtest::bytes(path); }
    // Held by pointer so that a test can play a second start. Such tests call reset() before the
    // new make_unique, because a plain assignment would build the new world while the old one
    // still exists.
    std::unique_ptr<vxtest::SignInWorld> world;
};

// Runs once without a settings file and once with Path=Testing, which must count as no location
// too. The two rounds have to show the same dialog and end in the same state.
TEST_F(FirstStart, ShowsTheDialogWithCurrentChosenAndKeepsItAsCurrent) {
    for (const QByteArray& settingsFile : {QByteArray(), QByteArray("[Records]\r\nPath=Testing\r\n")}) {
        world.reset();
        world = std::make_unique<vxtest::SignInWorld>();
        if (!settingsFile.isEmpty()) world->writeSettings(settingsFile);
        RecordLocationDialog* d = start();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Set Location for Record Files");
        EXPECT_TRUE(d->CurrentB->isChecked());
        EXPECT_EQ(d->Edit1->text(), world->dirs.programDir());
        // With Current the box merely displays the directory. Typing and the button BitBtn3 are
        // used in the other tests after a click on LiteralB.
        EXPECT_FALSE(d->Edit1->isEnabled());
        EXPECT_FALSE(d->BitBtn3->isEnabled());
        EXPECT_EQ(d->width(), vx::NarrowWidth);
        ASSERT_FALSE(vxtest::screens().SignInForm.isNull());
        // The sign-in window already exists behind the dialog, but it must take no input until the
        // place of the records is settled.
        EXPECT_FALSE(vxtest::screens().SignInForm->isEnabled());
        EXPECT_FALSE(vxtest::screens().SignInForm->BitBtn1->isEnabled());

        world->messages.answer(QMessageBox::Yes);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // Fatal on purpose, since the lines below index into the list.
        ASSERT_EQ(world->messages.seen().size(), 1u);
        EXPECT_EQ(world->messages.seen()[0].caption, "Confirm path");
        EXPECT_EQ(world->messages.seen()[0].icon, QMessageBox::NoIcon);
        // The question shows the directory without its closing separator.
        QString shown = world->dirs.programDir();
        shown.chop(1);
        EXPECT_EQ(world->messages.seen()[0].text, "Records will be kept in: " + shown);
        EXPECT_TRUE(settings().contains("[Records]"));
        // The word Current is stored, not the directory it stands for at the moment; the session
        // gets the resolved path of the record file.
        EXPECT_TRUE(settings().contains("Path=Current"));
        EXPECT_EQ(vxtest::session().settings.RecordDir, dir(world->recordFile(world->dirs.programDir())));
        EXPECT_TRUE(QFile::exists(world->recordFile(world->dirs.programDir())));
        // The dialog may go away only when events run again, hence a wait instead of a check right
        // after the click.
        EXPECT_TRUE(vxtest::waitUntil([] { return vxtest::screens().RecordLocationForm.isNull(); }));
        // The help opened along with the dialog has to close with it, and a confirmed choice must
        // not be taken for the end of the program.
        EXPECT_EQ(vx::helpWindow(), nullptr);
        EXPECT_FALSE(vx::terminating());
        SignInWindow* signIn = vxtest::screens().SignInForm;
        EXPECT_TRUE(signIn->BitBtn1->isEnabled());
        // The record file is new and has no students, yet the class list offers its one entry for
        // students without a class.
        ASSERT_EQ(signIn->ListBox1->count(), 1);
        EXPECT_EQ(signIn->ListBox1->item(0)->text(), "[NONE]");
    }
}

// A path in the system's Talorin.ini is enough: start() returns null, the record file is made in
// the named folder and sign-in is enabled at once. Nothing may be copied to the user's own file,
// because a path there wins over the system's and would hide a later change by the technician.
TEST_F(FirstStart, ASystemFileNamesTheRecordsWithoutTheDialog) {
    QFile system(world->dirs.systemSettingsDir() + "Talorin.ini");
    ASSERT_TRUE(system.open(QIODevice::WriteOnly));
    system.write("[Records]\r\nPath=" + world->dirs.recordDir().toLocal8Bit() + "\r\n");
    // Closing puts the buffered bytes on disk before the program reads the file.
    system.close();
    EXPECT_EQ(start(), nullptr) << "the record location dialog was shown";
    EXPECT_EQ(vxtest::session().settings.RecordDir, dir(world->recordFile(world->dirs.recordDir())));
    EXPECT_TRUE(QFile::exists(world->recordFile(world->dirs.recordDir())));
    ASSERT_FALSE(vxtest::screens().SignInForm.isNull());
    EXPECT_TRUE(vxtest::screens().SignInForm->isEnabled());
    EXPECT_FALSE(QFile::exists(world->settingsFile())) << "the system setting was copied to the user's";
}

// The path is typed with a closing separator. The questions show it without one, while the
// settings file and the session keep it. Two answers of Yes are needed: one to create class5 and
// one to confirm it as the place of the records.
TEST_F(FirstStart, LiteralPathIsCreatedOnYesAndStoredWithItsSeparator) {
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    EXPECT_TRUE(d->Edit1->isEnabled());
    EXPECT_TRUE(d->Edit1->text().isEmpty());
    // The parent folder exists and just the last part is missing, the case in which the dialog
    // offers to create the directory.
    const QString target = world->dirs.recordDir() + "class5";
    QTest::keyClicks(d->Edit1, target + "/");

    // No keeps the dialog and creates nothing.
    world->messages.answer(QMessageBox::No);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world->messages.captions(), "Confirm path");
    EXPECT_EQ(world->messages.seen()[0].text, "Create the directory: " + target);
    EXPECT_FALSE(QDir(target).exists());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(QFile::exists(world->settingsFile()));

    // Forgets the refused question, so that index 1 below is the second question of the new
    // attempt.
    world->messages.clear();
    world->messages.answer(QMessageBox::Yes);
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world->messages.captions(), "Confirm path|Confirm path");
    EXPECT_EQ(world->messages.seen()[1].text, "Records will be kept in: " + target);
    EXPECT_TRUE(QDir(target).exists());
    // The line end belongs to the expected text: it proves that the separator is the last
    // character stored.
    EXPECT_TRUE(settings().contains("Path=" + QFile::encodeName(target) + "/\r\n"));
    EXPECT_EQ(vxtest::session().settings.RecordDir, dir(world->recordFile(target + "/")));
    EXPECT_TRUE(QFile::exists(world->recordFile(target + "/")));
}

// The teacher types the path and presses Enter, as in any dialog: OK.
TEST_F(FirstStart, EnterInThePathBoxPressesOK) {
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    const QString target = world->dirs.recordDir() + "class6";
    QTest::keyClicks(d->Edit1, target);
    // No stops at the first question. Seeing that question already proves that Return reached OK,
    // and no folder is made.
    world->messages.answer(QMessageBox::No);
    QTest::keyClick(d->Edit1, Qt::Key_Return);
    EXPECT_EQ(world->messages.captions(), "Confirm path");
    EXPECT_EQ(world->messages.seen().at(0).text, "Create the directory: " + target);
    EXPECT_TRUE(d->isVisible());
}

// A path the settings file cannot keep whole is refused, never cut into
// another folder: typed in the dialog, before any folder is made for it, and
// found in Talorin.ini at start, where the dialog asks again.
TEST_F(FirstStart, ARecordPathOver1023BytesIsRefusedInTheDialogAndAtStart) {
    // Each round adds 201 characters until the path is longer than 1100, well past the limit. It
    // is built from folders of 200 letters because file systems commonly allow no more than 255
    // bytes for one name, and mkpath has to create these folders further down.
    QString longPath = world->dirs.recordDir();
    while (longPath.size() <= 1100) longPath += QString(200, 'a') + "/";
    longPath.chop(1);
    // Searches the whole tree below the record directory, so a record file that landed in a folder
    // cut out of the long path is found as well.
    const auto recordFilesUnder = [&] {
        QStringList found;
        QDirIterator it(world->dirs.recordDir(), {"*.TLN"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    };
    {
        RecordLocationDialog* d = start();
        QTest::mouseClick(d->LiteralB, Qt::LeftButton);
        d->Edit1->setText(longPath);
        world->messages.answer(QMessageBox::Ok);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // A single box means that the refusal came before the question about creating the
        // directory.
        ASSERT_EQ(world->messages.seen().size(), 1u);
        EXPECT_TRUE(world->messages.seen()[0].text.startsWith("The record location is too long"))
            << world->messages.seen()[0].text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(QFile::exists(world->settingsFile()));
        // This is the topmost folder of the long path, so it would exist if any part of the path
        // had been created.
        EXPECT_FALSE(QDir(world->dirs.recordDir() + QString(200, 'a')).exists());
    }
    // The second half finds the same path in Talorin.ini. Its folders exist this time, so a
    // missing directory cannot be the reason for the refusal; the length is.
    world.reset();
    world = std::make_unique<vxtest::SignInWorld>();
    ASSERT_TRUE(QDir().mkpath(longPath));
    world->writeSettings("[Records]\r\nPath=" + QFile::encodeName(longPath) + "/\r\n");
    // Queued before start(), because the message comes up during the start itself, when there is
    // no dialog to click yet.
    world->messages.answer(QMessageBox::Ok);
    RecordLocationDialog* d = start();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(world->messages.seen().size(), 1u);
    EXPECT_TRUE(world->messages.seen()[0].text.startsWith("The record location is too long"));
    EXPECT_EQ(recordFilesUnder(), QStringList());
}

// The folder "no" does not exist, so "no/such" lacks its parent. The dialog still asks and is told
// Yes; creating then fails, since missing parents are not made along the way. The dialog stays
// open for another try and no setting is written.
TEST_F(FirstStart, LiteralPathWhoseParentIsMissingIsRefused) {
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    const QString target = world->dirs.recordDir() + "no/such";
    QTest::keyClicks(d->Edit1, target);
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world->messages.captions(), "Confirm path|Path creation error");
    EXPECT_EQ(world->messages.seen()[1].text, "Cannot create the path: " + target);
    EXPECT_EQ(world->messages.seen()[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(QFile::exists(world->settingsFile()));
}

// OK with an empty box falls back to the program directory. The settings then hold that directory
// as a literal path and not the word Current, so the two options stay distinct although they name
// the same place.
TEST_F(FirstStart, EmptyLiteralPathProposesTheProgramDirectory) {
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world->messages.seen().at(0).text, "Records will be kept in: " + world->dirs.programDir());
    EXPECT_TRUE(settings().contains("Path=" + QFile::encodeName(world->dirs.programDir()) + "\r\n"));
}

// HV holds the record directory and D is room4, while G stays unset and is skipped, which gives
// the record directory followed by "room4/". The settings file stores the word Environment, and
// the session gets the path built from the variables.
TEST_F(FirstStart, EnvironmentOptionWithVariables) {
    qputenv("HV", QFile::encodeName(world->dirs.recordDir()));
    qputenv("D", "room4");
    QDir(world->dirs.recordDir()).mkdir("room4");
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->EnviromentB, Qt::LeftButton);
    const QString expected = world->dirs.recordDir() + "room4/";
    EXPECT_EQ(d->Edit1->text(), expected);
    EXPECT_FALSE(d->Edit1->isEnabled());
    // With variables set there is no caution; the test without them shows the opposite.
    EXPECT_TRUE(world->messages.seen().empty());
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(settings().contains("Path=Environment"));
    EXPECT_EQ(vxtest::session().settings.RecordDir, dir(world->recordFile(expected)));
    EXPECT_TRUE(QFile::exists(world->recordFile(expected)));
}

TEST_F(FirstStart, EnvironmentOptionWithoutVariablesCautions) {
    // The empty environment path leaves the record file in the current
    // directory; keep that inside the test's own folder.
    const QString before = QDir::currentPath();
    // The working directory belongs to the whole process, so the old one is kept and put back at
    // the end.
    QDir::setCurrent(world->dirs.recordDir());
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->EnviromentB, Qt::LeftButton);
    // The caution comes as soon as the option is chosen, before OK is pressed.
    ASSERT_EQ(world->messages.seen().size(), 1u);
    EXPECT_EQ(world->messages.seen()[0].caption, "Caution");
    EXPECT_EQ(world->messages.seen()[0].text,
              "Please note that the environment variables are not currently set. (See Help for more information.)");
    EXPECT_EQ(world->messages.seen()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(world->messages.seen()[0].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(d->Edit1->text().isEmpty());
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world->messages.seen().at(1).text, "Records will be kept in: " + world->dirs.programDir());
    EXPECT_TRUE(settings().contains("Path=Environment"));
    // An empty directory leaves the bare file name, which the system resolves against the working
    // directory; that is why the file is looked for in the folder set above.
    EXPECT_EQ(vxtest::session().settings.RecordDir, "Paragraph.TLN");
    EXPECT_TRUE(QFile::exists(world->dirs.recordDir() + "Paragraph.TLN"));
    QDir::setCurrent(before);
}

// BitBtn2 and closing the window must both end the program. The first way out uses up its start,
// so the world is rebuilt for the second. Without a settings file nothing is decided, and a later
// start would ask again.
TEST_F(FirstStart, CancelOrCloseEndsTheProgram) {
    RecordLocationDialog* d = start();
    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(vx::terminating());
    EXPECT_EQ(vx::helpWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(world->settingsFile()));

    world.reset();
    world = std::make_unique<vxtest::SignInWorld>();
    d = start();
    d->close();
    EXPECT_TRUE(vx::terminating());
}

TEST_F(FirstStart, SettingsFileThatCannotBeWrittenIsShownAndAskedAgain) {
    RecordLocationDialog* d = start();
    // Ignores the step and the path and returns the same error for any of them, so the settings
    // file cannot be written after the teacher has said Yes.
    vx::setWriteFaultInjector([](vx::WriteStep, const QString&) { return EACCES; });
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(world->messages.seen().size(), 2u);
    EXPECT_TRUE(world->messages.seen()[1].text.startsWith("Unable to write to " + world->settingsFile()))
        << world->messages.seen()[1].text.toStdString();
    EXPECT_TRUE(d->isVisible());
    // The settings come first and the record file after them. When saving fails the choice does
    // not count: Confirmed stays false, sign-in stays locked and no record file is made.
    EXPECT_FALSE(d->Confirmed);
    EXPECT_FALSE(vxtest::screens().SignInForm->isEnabled());
    EXPECT_FALSE(QFile::exists(world->recordFile(world->dirs.programDir())));

    // The same dialog must still be usable: once writing works, one more Yes completes the choice.
    vx::setWriteFaultInjector(nullptr);
    world->messages.answer(QMessageBox::Yes);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(settings().contains("Path=Current"));
    EXPECT_TRUE(QFile::exists(world->recordFile(world->dirs.programDir())));
}

// The button BitBtn4 opens the topic for the whole dialog, while F1 opens the context of the
// option that receives the key. QTest::keyClick sends the key straight to the given button, so the
// options need not be chosen first.
TEST_F(FirstStart, HelpOpensAtTheRecordTopicAndEachOptionsContext) {
    RecordLocationDialog* d = start();
    d->activateWindow();
    QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
    ASSERT_NE(vx::helpWindow(), nullptr);
    EXPECT_EQ(vx::helpAnchor(), "Record");
    const std::pair<QRadioButton*, const char*> options[] = {
        {d->CurrentB, "context-1"}, {d->LiteralB, "context-2"}, {d->EnviromentB, "context-3"}};
    for (const auto& [option, anchor] : options) {
        QTest::keyClick(option, Qt::Key_F1);
        EXPECT_EQ(vx::helpAnchor(), anchor);
    }
}

// The teacher reads the help while the dialog runs, closes it, and is back
// in the dialog where they were; the help does not come back by itself.
TEST_F(FirstStart, HelpCanBeReadAndClosedWhileTheDialogRuns) {
    RecordLocationDialog* d = start();
    ASSERT_TRUE(vxtest::waitUntil([] { return vx::helpWindow() != nullptr; }));  // opened with the dialog
    // Works off what is left from opening the help, so that it cannot take the activation from the
    // dialog afterwards.
    vx::processPendingEvents();
    d->activateWindow();
    ASSERT_TRUE(vxtest::waitUntil([&] { return QApplication::activeWindow() == d; }));
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    // Choosing LiteralB puts the focus into the path box, which gives the first round a known
    // place to come back to.
    ASSERT_EQ(d->focusWidget(), d->Edit1);
    const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
        {"its Close button", [](QWidget* help) {
             QTest::mouseClick(help->findChild<QPushButton*>("HelpCloseB"), Qt::LeftButton);
         }},
        {"Esc", [](QWidget* help) { QTest::keyClick(help, Qt::Key_Escape); }},
    };
    for (const auto& [way, closeIt] : ways) {
        // In the first round the help that came with the dialog is still open; the round closes
        // it, so the second has to open it again.
        if (!vx::helpWindow()) QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
        // A QPointer turns null when the window is destroyed, and the wait after closing depends
        // on that.
        QPointer<QWidget> help = vx::helpWindow();
        ASSERT_TRUE(help) << way;
        // Read after the help is open, because the click on BitBtn4 may itself move the focus
        // within the dialog.
        QWidget* focused = d->focusWidget();
        ASSERT_NE(focused, nullptr) << way;
        help->activateWindow();
        ASSERT_TRUE(vxtest::waitUntil([&] { return QApplication::activeWindow() == help; })) << way;
        QTextBrowser* browser = vx::helpBrowser();
        const int before = browser->verticalScrollBar()->value();
        QTest::keyClick(browser, Qt::Key_PageDown);
        // The text must really scroll. A running dialog that blocked the help window would leave
        // the value unchanged.
        EXPECT_GT(browser->verticalScrollBar()->value(), before) << way << ": the help takes no keys";
        closeIt(help);
        EXPECT_TRUE(vxtest::waitUntil([&] { return help.isNull(); })) << way;
        EXPECT_TRUE(vxtest::waitUntil([&] { return QApplication::activeWindow() == d; })) << way;
        // Gives a help window that reopens by itself the chance to appear before the check that
        // there is none.
        vx::processPendingEvents();
        EXPECT_EQ(vx::helpWindow(), nullptr) << way << ": the help came back";
        EXPECT_EQ(d->focusWidget(), focused) << way << ": the focus moved";
        EXPECT_TRUE(d->isVisible()) << way;
    }
}

// Tab goes round the controls the teacher sees: the browsing part, cut off
// while the dialog is narrow, takes no focus and leaves the path alone.
TEST_F(FirstStart, TabSkipsTheBrowsingPartWhileItIsOutOfSight) {
    RecordLocationDialog* d = start();
    ASSERT_TRUE(vxtest::waitUntil([] { return vx::helpWindow() != nullptr; }));  // opened with the dialog
    vx::processPendingEvents();
    d->activateWindow();
    ASSERT_TRUE(vxtest::waitUntil([&] { return QApplication::activeWindow() == d; }));
    const QString path = d->Edit1->text();
    // Twelve presses are more than the ten controls these tests name, enough to go round them
    // once.
    for (int i = 0; i < 12; ++i) {
        // The key goes to whatever has the focus now, so each press carries on from where the last
        // one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The tree has child widgets of its own, and focus on one of them counts as focus in the
        // tree.
        EXPECT_FALSE(focus == d->DirectoryOutline1 || d->DirectoryOutline1->isAncestorOf(focus) ||
                     focus == static_cast<QWidget*>(d->DriveComboBox1))
            << "Tab " << i + 1;
    }
    EXPECT_EQ(d->Edit1->text(), path);
    // Now the browsing part is opened, and going back to CurrentB must hide it again and restore
    // the path shown at the start.
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(d->DirectoryOutline1->isVisible());
    EXPECT_TRUE(d->DriveComboBox1->isVisible());
    QTest::mouseClick(d->CurrentB, Qt::LeftButton);
    EXPECT_FALSE(d->DirectoryOutline1->isVisible());
    EXPECT_EQ(d->Edit1->text(), path);
}

TEST_F(FirstStart, BrowseWidensTheDialogAndThePathFollowsTheTree) {
    const QString a = world->dirs.recordDir() + "a";
    const QString b = world->dirs.recordDir() + "b";
    QDir().mkpath(a);
    QDir().mkpath(b);
    RecordLocationDialog* d = start();
    d->PathTyping = false;
    QTest::mouseClick(d->LiteralB, Qt::LeftButton);
    QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(d->width(), vx::BrowseWidth);
    // Typing an existing directory moves the tree there, without the box
    // jumping while the tree follows.
    d->Edit1->clear();
    // The keys arrive one character at a time, so the box passes through shorter directories that
    // also exist, such as the record directory itself. The tree may follow those, but must not
    // write them back over what is being typed.
    QTest::keyClicks(d->Edit1, a);
    EXPECT_EQ(d->Edit1->text(), a);
    // The tree catches up after the typing, hence the wait.
    EXPECT_TRUE(vxtest::waitUntil([&] { return d->treeDirectory() == a; }));
    // Choosing another directory in the tree puts it into the box.
    d->showInTree(b);
    // Checked without waiting: the box must have the new path by the time showInTree() returns.
    EXPECT_EQ(d->Edit1->text(), b);
}

}  // namespace
