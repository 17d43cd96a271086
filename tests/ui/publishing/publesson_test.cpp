// The publishing menu at the end of real lessons, run by the interpreter in a
// game window on the small fixture courses and answered by the scripted
// student.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include "core/record_file.h"
#include "core/text.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/resume.h"
#include "ui/publishing/printout.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"

namespace {

using vxtest::Student;

// Each test first lists the windows the student should meet and what to do in each, then plays a
// whole lesson with run(), and finally calls verify() to see that the steps were met.
class PublishingLesson : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::session().settings.WordProcessorExtension = "DOC";
        signedIn.copyFixtures("lesson", {"cats.thm", "dogs.thm"});
    }
    // The dialog runners and print hooks are global, so they are removed here even when a test
    // fails, and the next lesson does not get this one's answers.
    void TearDown() override {
        vx::setSaveDialogRunner(nullptr);
        vx::setPrintDialogRunner(nullptr);
        vx::setPrintQueueProbe(nullptr);
        vx::setPrintJobObserver({});
    }
    // Steps and hooks must be in place before this call, because the lesson is played inside it.
    void run(const QString& script) {
        signedIn.copyFixtures("lesson", {script + ".scr"});
        signedIn.useScript(script);
        signedIn.runLesson();
    }
    // Takes the button as a pointer to member because no menu exists yet when the steps are
    // listed. The menu is looked up when the step runs, and a missing one is reported as a failure
    // instead of being dereferenced.
    static vxtest::Action press(QToolButton* PublishingMenuWindow::*button) {
        return [button](QWidget*) {
            PublishingMenuWindow* menu = vxtest::screens().PublishingMenu;
            if (!menu) return Student::fail("there is no publishing menu");
            (menu->*button)->click();
        };
    }

    vxtest::SignedInStudent signedIn;
    // These two refer to members of signedIn, so they must be declared after it.
    vxtest::TestDirs& dirs = signedIn.dirs;
    QPointer<TGameF>& game = signedIn.game;
};

// Holds the file name outside the test, so that lambdas without captures can read it when the
// dialog is asked for.
QString& saveAnswer() {
    static QString answer;
    return answer;
}

// New topic is disabled until the paragraph has been saved. Choosing it clears the file name in
// the record and closes the menu, but the saved file stays on disk and is read at the end.
TEST_F(PublishingLesson, SaveEnablesNewTopicWhichStartsTheLessonAgain) {
    saveAnswer() = dirs.recordDir() + "mine.DOC";
    vx::setSaveDialogRunner([](QWidget*, const QString&, const QString&) { return saveAnswer(); });
    Student student;
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("PublishingMenu", vxtest::checkThen([] {
                    // The check runs before the click on Save, so it sees the menu as it first
                    // appears.
                    EXPECT_FALSE(vxtest::screens().PublishingMenu->NewPB->isEnabled());
                    EXPECT_EQ(vxtest::screens().DraftBox->windowTitle(), "Paragraph");
                }, press(&PublishingMenuWindow::SaveB)), "Save")
        .expect("PublishingMenu", vxtest::checkThen([] {
                    EXPECT_TRUE(vxtest::screens().PublishingMenu->NewPB->isEnabled());
                    EXPECT_EQ(vxtest::session().records.record().paragraphFile, vx::fromQt(saveAnswer()));
                }, vxtest::newTopic()))
        .expect("Message", vxtest::answerMessage("Are you sure you want to start again?"))
        .expect("InstructionBox", vxtest::checkThen([] {
                    EXPECT_TRUE(vxtest::screens().PublishingMenu.isNull());
                    EXPECT_TRUE(vxtest::session().records.record().paragraphFile.empty());
                }, vxtest::exitGame()));
    run("basic");
    student.verify();
    // The draft of an empty paragraph: its four opening blanks.
    EXPECT_EQ(vxtest::readFile(saveAnswer()), QByteArray("    \r\n"));
}

// The lesson shows two instruction boxes before the menu. Review returns to the second one only,
// so a single OK leads back to the menu.
TEST_F(PublishingLesson, ReviewGoesBackToTheEditingQuestions) {
    Student student;
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("InstructionBox", vxtest::pressOk())
        .expect("PublishingMenu", press(&PublishingMenuWindow::ReviewB), "Review")
        .expect("InstructionBox", vxtest::checkThen([] {
                    // The menu must be gone by the time the question is shown again; a new one is
                    // opened afterwards.
                    EXPECT_TRUE(vxtest::screens().PublishingMenu.isNull());
                    EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox), "Look at your work.");
                }, vxtest::pressOk()))
        .expect("PublishingMenu", vxtest::exitGame());
    run("review");
    student.verify();
}

TEST_F(PublishingLesson, PrintedPageCarriesTheStudentAndTheLessonTitle) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Static, so the observer below can use it without a capture.
    static QString pdf;
    pdf = dirs.recordDir() + "printed.pdf";
    vx::setPrintQueueProbe([] { return true; });
    // The value 1 is what an accepted dialog returns, so printing goes ahead with no one at the
    // screen.
    vx::setPrintDialogRunner([](QPrintDialog&) { return 1; });
    // Turns the job into a PDF file, so the test needs no printer and can read the page back.
    vx::setPrintJobObserver([](int, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    Student student;
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("PublishingMenu", press(&PublishingMenuWindow::PrintB), "Print")
        .expect("PublishingMenu", vxtest::exitGame());
    run("basic");
    student.verify();
    QProcess text;
    // The dash makes pdftotext write to standard output, where the test picks the text up.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains("Work of: SMITH, ANN")) << page.toStdString();
    EXPECT_TRUE(page.contains("Fixture Lesson")) << page.toStdString();
}

}  // namespace
