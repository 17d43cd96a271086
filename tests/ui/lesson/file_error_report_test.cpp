/*
 * Tests the red window that reports a course file that could not be opened: its text, its look,
 * the contact text it takes from Contact.rtf in the program folder, and how leaving it ends the
 * program. Most tests open it directly with openFileErrorReport; the last one lets a TFileU open
 * it through the fileErrorReporter callback and block until Exit is pressed. The terminating flag
 * outlives a single window, so the fixture clears it, along with the session, on both sides of a
 * test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <cerrno>

#include "core/course_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/lesson/file_error_report.h"

namespace {

// The first par comes before any text, so it makes an empty paragraph. That is the blank block the
// tests expect between the report line and "Support line".
const QByteArray Contact =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\par\r\n"
    "{\\b Support line}\\par\r\nTelephone 555-0100\\par\r\n}";

class FileErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        vxtest::session().settings.ProgramDir = dirs.programDir().toStdString();
    }
    void TearDown() override {
        // A report stays alive after Exit or a close, so it has to be deleted here. One left over
        // would be counted by the next test's reports(), and the last test needs exactly one.
        qDeleteAll(reports());
        vx::resetTerminating();
        vxtest::resetSession();
    }
    // Searches the application's top-level widgets, because a report opened from inside TFileU's
    // constructor is not handed back to the test.
    static QList<FileErrorWindow*> reports() {
        QList<FileErrorWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<FileErrorWindow*>(w)) found << r;
        return found;
    }
    // Returns one string for each paragraph, empty ones included, so an index here equals the
    // block number in the document.
    static QStringList blocks(const FileErrorWindow* r) {
        QStringList out;
        for (QTextBlock b = r->RichEdit1->document()->begin(); b.isValid(); b = b.next()) out << b.text();
        return out;
    }
    vxtest::TestDirs dirs;
};

TEST_F(FileErrorReport, TextNamesCodeAndFile) {
    // The full stop belongs inside the quotes, directly after the file name.
    EXPECT_EQ(vx::fileErrorText("X", -5),
              "Error code -5 with the file 'X.' Call if you are unable to resolve this problem.");
}

TEST_F(FileErrorReport, WindowAsDesigned) {
    FileErrorWindow* r = vx::openFileErrorReport(vxtest::session(), "Title", 2);
    EXPECT_EQ(r->windowTitle(), "File Error");
    EXPECT_EQ(r->size(), QSize(400, 271));
    EXPECT_TRUE(r->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(r->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(r->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(r->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(r->RichEdit1->geometry(), QRect(8, 8, 385, 225));
    EXPECT_EQ(r->RichEdit1->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(r->BitBtn1->text(), "E&xit");
    EXPECT_EQ(r->BitBtn1->geometry(), QRect(160, 240, 75, 25));
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->BitBtn1->isVisible());
}

TEST_F(FileErrorReport, ReportLineComesAboveTheContactText) {
    dirs.writeProgramFile("Contact.rtf", Contact);
    FileErrorWindow* r = vx::openFileErrorReport(vxtest::session(), "Paragraph.scr", -5);
    const QStringList b = blocks(r);
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[0], "Error code -5 with the file 'Paragraph.scr.' Call if you are unable to resolve this problem.");
    EXPECT_EQ(b[1], "");
    EXPECT_EQ(b[2], "Support line");
    EXPECT_EQ(b[3], "Telephone 555-0100");
    // charFormat describes the character before the cursor, so the cursor steps past the "S" of
    // "Support line" to read the bold run.
    QTextCursor c(r->RichEdit1->document()->findBlockByNumber(2));
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
}

// With no usable contact text the document is the report line alone, a single block, and Exit must
// still be there to press.
TEST_F(FileErrorReport, MissingOrUnreadableContactStillShowsTheReport) {
    FileErrorWindow* missing = vx::openFileErrorReport(vxtest::session(), "Title", 2);
    EXPECT_EQ(blocks(missing), QStringList{QString::fromStdString(vx::fileErrorText("Title", 2))});
    EXPECT_TRUE(missing->BitBtn1->isVisible());

    QDir(dirs.programDir()).mkdir("Contact.rtf");  // there, but no file to read
    FileErrorWindow* unreadable = vx::openFileErrorReport(vxtest::session(), "Title", 2);
    EXPECT_EQ(blocks(unreadable), QStringList{QString::fromStdString(vx::fileErrorText("Title", 2))});
    EXPECT_TRUE(unreadable->BitBtn1->isVisible());
}

TEST_F(FileErrorReport, ExitHidesItselfAndEndsTheProgram) {
    FileErrorWindow* r = vx::openFileErrorReport(vxtest::session(), "Title", 2);
    QTest::mouseClick(r->BitBtn1, Qt::LeftButton);
    // isHidden looks at the button's own state. isVisible would also be false if just the window
    // around it had gone.
    EXPECT_TRUE(r->BitBtn1->isHidden());
    EXPECT_TRUE(vx::terminating());
}

// The window manager's close box or Alt+F4 (a close request) ends the
// program as Exit does, instead of leaving it running without its course.
TEST_F(FileErrorReport, ClosingItEndsTheProgramAsExitDoes) {
    FileErrorWindow* r = vx::openFileErrorReport(vxtest::session(), "Title", 2);
    r->close();
    EXPECT_TRUE(r->BitBtn1->isHidden());
    EXPECT_TRUE(vx::terminating());
}

TEST_F(FileErrorReport, BeepsWhenItBecomesActive) {
    // Built by hand instead of through openFileErrorReport, so that the spy is connected before
    // the window is first shown.
    auto* r = new FileErrorWindow;
    QSignalSpy beeps(r, &FileErrorWindow::beeped);
    r->show();
    r->activateWindow();
    // The beep may already have come during show or activateWindow. Waiting for a new one would
    // then time out, so the count is looked at first.
    EXPECT_TRUE(beeps.count() > 0 || beeps.wait(5000));
}

// A text buffer that cannot open its file waits in the report until Exit.
TEST_F(FileErrorReport, FailedCourseFileWaitsForExit) {
    dirs.writeProgramFile("Contact.rtf", Contact);
    const std::string missing = (dirs.programDir() + "Title").toStdString();
    bool clicked = false;
    QTimer exitPresser;
    // The TFileU constructor below blocks, so Exit is pressed from a timer that fires inside its
    // wait. Ticks before the report is visible return early and leave the timer running; the first
    // useful one stops it before clicking, so there is no second click.
    QObject::connect(&exitPresser, &QTimer::timeout, [&] {
        const auto found = reports();
        if (found.size() != 1 || !found[0]->isVisible()) return;
        clicked = true;
        exitPresser.stop();
        QTest::mouseClick(found[0]->BitBtn1, Qt::LeftButton);
    });
    exitPresser.start(10);

    TFileU title(vx::systemStorage(), missing, vx::fileErrorReporter(vxtest::session()));  // returns once the report's wait has ended

    EXPECT_TRUE(clicked);
    EXPECT_TRUE(vx::terminating());
    EXPECT_TRUE(title.ErrorReported());
    ASSERT_EQ(reports().size(), 1);
    const QStringList b = blocks(reports()[0]);
    ASSERT_GE(b.size(), 3);
    // The Title file was not written, hence ENOENT, and the report names the full path that was
    // passed in.
    EXPECT_EQ(b[0].toStdString(), vx::fileErrorText(missing, ENOENT));
    EXPECT_EQ(b[2], "Support line");
}

}  // namespace
