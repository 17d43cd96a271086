// The import from end to end, as a student goes through it in the whole
// program: the title screen's popup menu, the import window and its open
// dialog, the confirmation, the sign-in and the lesson, which resumes at the
// editing questions of the bundled course with the imported paragraph.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "core/text.h"
#include "platform/taskbar.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "support/workspace_screens.h"
#include "support/shown_items.h"
#include "system/system_storage.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/startup.h"
#include "ui/app/title_screen.h"
#include "ui/lesson/file_error_report.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/publishing/import_window.h"
#include "ui/records/new_student_dialog.h"
#include "ui/records/signin_window.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace {

using vxtest::Action;
using vxtest::Student;

// No task bar to adjust on the test's desktop.
struct QuietTaskbar : vx::TaskbarShell {
    // Fixed answers, with a width of 1024, keep the run independent of the machine's real desktop.
    bool hasAlwaysOnTopOption() const override { return false; }
    int screenWidth() const override { return 1024; }
    bool alwaysOnTop() const override { return false; }
    bool autoHide() const override { return false; }
    void toggleAlwaysOnTop() override {}
};

// The windows before the lesson, as screens of the scripted student.
void addStartScreens() {
    // SetUp() calls this for each test, but the initialiser of a static runs once in the process,
    // so the screens are not added again.
    static const bool added = [] {
        // Like the finders below, this one gives the widget while its screen is up and null
        // otherwise; the cast gives null when some other modal window, such as a message box, is
        // active.
        Student::addScreen("OpenDialog", 99, []() -> QWidget* {
            return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        });
        Student::addScreen("PopupMenu", 95, []() -> QWidget* {
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        });
        Student::addScreen("NewStudent", 27, []() -> QWidget* {
            NewStudentDialog* w = vxtest::screens().NewStudentForm;
            return w && w->isVisible() ? w : nullptr;
        });
        Student::addScreen("ImportWindow", 26, []() -> QWidget* {
            TextImportWindow* w = vxtest::screens().ImportForm;
            // The window counts only while it can take a press: it is hidden once an import is
            // confirmed, and its Import button is disabled during a conversion.
            return w && w->isVisible() && w->BitBtn1->isEnabled() ? w : nullptr;
        });
        Student::addScreen("SignIn", 25, []() -> QWidget* {
            SignInWindow* w = vxtest::screens().SignInForm;
            // The sign-in window lives on after the student has signed in, so GameStarted keeps it
            // from being taken for the current screen during the lesson.
            return w && w->isVisible() && w->isEnabled() && !vxtest::session().lesson.GameStarted ? w : nullptr;
        });
        Student::addScreen("TitleScreen", 20, []() -> QWidget* {
            TitleWindow* w = vxtest::screens().MainF;
            return w && w->isVisible() ? w : nullptr;
        });
        return true;
    }();
    (void)added;
}

// --- answers ---

// Sent through the window as the desktop sends it, so that the press becomes
// a context menu request; at the notice line, below the title panel.
Action rightClickTitle() {
    return [](QWidget* screen) { QTest::mouseClick(screen->windowHandle(), Qt::RightButton, {}, QPoint(60, 230)); };
}

// Matches the item's whole text, including any ampersand that marks a shortcut, and clicks the
// middle of its rectangle in the menu.
Action chooseMenuItem(const QString& text) {
    return [text](QWidget* screen) {
        auto* menu = qobject_cast<QMenu*>(screen);
        for (QAction* a : menu->actions()) {
            if (a->text() != text) continue;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            // Returns at once, since the click closes the menu whose actions are being walked.
            return;
        }
        Student::fail("the popup menu has no item " + text);
    };
}

Action pressImportFromFile() {
    return [](QWidget* screen) { QTest::mouseClick(qobject_cast<TextImportWindow*>(screen)->BitBtn1, Qt::LeftButton); };
}

// Types the file's path into the open dialog's name field and presses Enter.
Action openFile(const QString& path) {
    return [path](QWidget* screen) {
        auto* dialog = qobject_cast<QFileDialog*>(screen);
        EXPECT_EQ(dialog->windowTitle(), "Import Text file");
        EXPECT_EQ(dialog->nameFilters(), vx::importFilters());
        // This is the name field of Qt's own file dialog; a native dialog would have no such
        // child. The path typed is a full one, so the folder on show does not matter.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return Student::fail("the open dialog has no name field");
        name->setFocus();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// Presses a button only when the message is the expected one and has that button, so a wrong
// question is never answered by accident.
Action answer(const QString& text, QMessageBox::StandardButton button) {
    return [text, button](QWidget* screen) {
        auto* box = qobject_cast<QMessageBox*>(screen);
        if (!box) return Student::fail("a message was expected");
        QAbstractButton* b = box->button(button);
        if (box->text() != text || !b) {
            Student::fail(QString("expected the message \"%1\", found \"%2\"").arg(text, box->text()));
            // The box is modal, so leaving it open after the failure would keep the program
            // waiting in it.
            box->done(0);
            return;
        }
        EXPECT_EQ(box->windowTitle(), "Confirm");
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

void clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) return Student::fail("the sign-in list has no " + text);
    // Item views take mouse events on their viewport, and visualItemRect() is measured in the
    // viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

Action signInAs(const QString& classCode, const QString& name) {
    // The class is picked before the name. An entry missing from either list is reported by
    // clickItem() instead of being clicked.
    return [classCode, name](QWidget* screen) {
        auto* form = qobject_cast<SignInWindow*>(screen);
        clickItem(form->ListBox1, classCode);
        clickItem(form->ListBox2, name);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    };
}

Action pressNewStudent() {
    return [](QWidget* screen) { QTest::mouseClick(qobject_cast<SignInWindow*>(screen)->BitBtn3, Qt::LeftButton); };
}

Action typeNewStudent(const QString& classCode, const QString& first, const QString& last) {
    return [classCode, first, last](QWidget* screen) {
        auto* form = qobject_cast<NewStudentDialog*>(screen);
        // Typing replaces a selection, so any class already in the field gives way to the new one
        // instead of being added to.
        form->ClassE->lineEdit()->selectAll();
        QTest::keyClicks(form->ClassE->lineEdit(), classCode);
        QTest::keyClicks(form->FirstNameE, first);
        QTest::keyClicks(form->LastNameE, last);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    };
}

std::vector<std::string> items(const ListWorkspace* w) { return vxtest::shownItems(w); }

// The single byte 0xB6 that fills an entry of its own in the notepad where one paragraph ends.
// SentenceList in the import window has an empty entry at such a place.
const std::string Marker(1, '\xB6');

// Each test lines up the student's steps first and then calls runProgram(), which blocks until the
// program ends; the steps are carried out from inside that call. The record and hold files are
// compared afterwards, or within a step while the program is still running.
class ImportLesson : public ::testing::Test {
protected:
    void SetUp() override {
        known.copyBundledCourse();
        script = vxtest::readFile(dirs.programDir() + "Paragraph.scr");
        // A fatal failure in SetUp() keeps the test body from running, so no test starts without
        // the script whose offsets it needs.
        ASSERT_FALSE(script.isEmpty()) << "the bundled course was not found";
        // The header is as long as one record, so its size serves as the step from record to
        // record in storedRecord().
        recordSize = int(vx::NewRecordHeader(vx::fromQt(dirs.programDir())).size());
        dirs.writeProgramFile("Game.ini", "[Multimedia]\r\nSound=0\r\n[Extras]\r\nAllow Import=1\r\n");
        QFile location(dirs.settingsDir() + "Talorin.ini");
        ASSERT_TRUE(location.open(QIODevice::WriteOnly));
        // Points the program at the test's own record folder, with the path in the encoding used
        // for file names.
        location.write("[Records]\r\nPath=" + QFile::encodeName(dirs.recordDir()) + "\r\n");
        location.close();
        vxtest::addWorkspaceScreens();
        addStartScreens();
    }

    void TearDown() override {
        // The sign-in and the pending import live until the program ends.
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vxtest::resetSession();
        vx::resetTerminating();
    }

    // The whole program, from its start until the game window closes.
    void runProgram() {
        QuietTaskbar taskbar;
        vx::StartupHooks hooks;
        hooks.programDir = vx::fromQt(dirs.programDir());
        // The hooks keep just a pointer; the task bar is a local that lives until runStartup() has
        // returned, which is long enough.
        hooks.taskbar = &taskbar;
        hooks.createTitleScreen = [](vx::Session& session) {
            vx::CreateTitleScreen(session, vx::fileErrorReporter(session));
        };
        // An error becomes a test failure instead of a box that nobody would answer.
        hooks.showError = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
        // The session starts empty, so what the program knows has to come from the files written
        // earlier.
        vxtest::resetSession();
        EXPECT_EQ(vx::runStartup(vxtest::session(), {}, hooks), 0);
    }
    // Start pressed twice would leave two.
    static int signInWindows() {
        int n = 0;
        // Hidden windows are counted too. The comparison adds 1 for a sign-in window and 0 for any
        // other.
        for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<SignInWindow*>(w) != nullptr;
        return n;
    }

    QString recordPath() const { return known.recordPath(); }
    QString holdPath() const { return known.holdPath(); }
    QString importFile(const QString& name, const QByteArray& bytes) const {
        return dirs.writeProgramFile(name, bytes);
    }
    // The offset in bytes at which a line of the script starts, or -1 if it is not there. The line
    // end is part of the search, so "//Topic" does not match a longer line that begins the same
    // way.
    qint32 scriptOffset(const char* line) const { return qint32(script.indexOf(QByteArray(line) + "\r\n")); }

    // A record file with SMITH, JOHN of 5B, three rounds done, the lesson
    // left at the topic choice and a paragraph saved elsewhere.
    void knownStudent() {
        known.writeRecordFile([this](vx::StudentRecord& r) {
            r.rounds = 3;
            // Progress is stored as an offset into the script, so it is looked up in the bundled
            // file rather than written as a number.
            r.progress = scriptOffset("//Topic");
            r.holdFile = vx::fromQt(holdPath());
            r.paragraphFile = vx::fromQt(dirs.recordDir() + "mine.DOC");
        });
        QFile hold(holdPath());
        ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
        hold.write(ownHold);
        hold.close();
        // Taken after everything is written, so that the tests in which the import is turned down
        // can compare the file byte for byte.
        recordBefore = vxtest::readFile(recordPath());
        vxtest::resetSession();
    }
    std::string storedRecord() const {
        // The student's record is the third piece of the file: with a record size of 100 it would
        // be bytes 200 to 299. A file too short for it gives an empty string.
        return vxtest::readFile(recordPath()).mid(2 * recordSize, recordSize).toStdString();
    }

    // From the title screen to the sign-in, importing `file`.
    void importThrough(Student& student, const QString& file) {
        // These calls only line up steps; nothing is pressed until runProgram(). The caller adds
        // the sign-in and what follows.
        student.expect("TitleScreen", rightClickTitle())
            .expect("PopupMenu", chooseMenuItem("Import"))
            .expect("ImportWindow", vxtest::checkThen([] {
                        EXPECT_FALSE(vxtest::screens().MainF->isVisible());
                    }, pressImportFromFile()))
            .expect("OpenDialog", openFile(file))
            .expect("Message", answer("Import this file?", QMessageBox::Yes));
    }

    // The edit step of the bundled course shows `paragraph` in the paragraph
    // notepad (the step itself closes a text of several paragraphs with one
    // more marker), and the record points there.
    Action atTheEditing(std::vector<std::string> paragraph, Action then) {
        return vxtest::checkThen(
            [this, paragraph] {
                // The check runs long after atTheEditing() has returned, which is why the expected
                // paragraph is captured by value.
                auto& st = vxtest::session();
                EXPECT_EQ(items(vxtest::screens().ParagraphNotepad), paragraph);
                EXPECT_EQ(items(vxtest::screens().WritingNotepad), std::vector<std::string>{});
                ASSERT_TRUE(vxtest::screens().InstructionBox);
                // Searching backwards from position 0 can match only at the very start, so this
                // tests how the text begins.
                EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox).rfind("Now you are the editor!", 0), 0u)
                    << vx::boxText(vxtest::screens().InstructionBox);
                // The hold file written by knownStudent() names pet.thm, so food.thm shows that
                // the topic does not come from the old work.
                EXPECT_EQ(st.lesson.TopicFileName, "food.thm");
                const std::string r = storedRecord();
                // The stored progress has moved to the editing, although a known student was left
                // at "//Topic".
                EXPECT_EQ(vx::RecordNumber(r, vx::ProgressField), scriptOffset("//Editing"));
                EXPECT_EQ(vx::RecordText(r, vx::HoldField), vx::fromQt(holdPath()));
            },
            std::move(then));
    }

    // SMITH, JOHN of 5B: known to the record file of the bundled course once
    // knownStudent() writes it; the program signs the student in.
    static vxtest::SignedInStudent::Options smithOfFiveB() {
        vxtest::SignedInStudent::Options o;
        o.name = "SMITH, JOHN";
        o.classCode = "5B";
        o.recordFile = "Paragraph.TLN";
        o.signIn = false;
        return o;
    }
    vxtest::SignedInStudent known{smithOfFiveB()};
    // A reference into `known`, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    vxtest::TestDirs& dirs = known.dirs;
    QByteArray script;
    QByteArray recordBefore;
    int recordSize = 0;
    // Names a topic other than the one an import leads to, so kept work and imported work can be
    // told apart.
    const QByteArray ownHold = "pet.thm\r\n\r\n\r\n";
};

// A new student is not asked; the imported file, plain text or rich text,
// is the paragraph at the editing questions.
struct ImportedFile {
    const char* name;
    const char* bytes;
    // The entries expected in the notepad, with Marker where a paragraph ends.
    std::vector<std::string> paragraph;
};

// GoogleTest finds this by the type's namespace and prints the file's name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const ImportedFile& f, std::ostream* os) { *os << f.name; }

class NewStudentImport : public ImportLesson, public ::testing::WithParamInterface<ImportedFile> {};

TEST_P(NewStudentImport, IsNotAskedAndEditsTheImportedParagraph) {
    const QString file = importFile(GetParam().name, GetParam().bytes);
    Student student(60000);
    importThrough(student, file);
    // No message step stands between the new student and the notepad, because there is no earlier
    // paragraph to lose.
    student.expect("SignIn", pressNewStudent())
        .expect("NewStudent", typeNewStudent("5b", "john", "smith"))
        .expect("ParagraphNotepad", atTheEditing(GetParam().paragraph, vxtest::exitGame()));
    runProgram();
    student.verify();
    EXPECT_EQ(signInWindows(), 1);
}

// In the plain file the single line end after "He likes" becomes a space, and the exclamation mark
// does not end an entry, so "He likes long walks! Every day." stays whole. The rich text has no
// empty line at its end but gets the closing marker as well. The cases are named by index because
// test names may hold only letters, digits and underscores, not the spaces and dots of file names.
INSTANTIATE_TEST_SUITE_P(
    Files, NewStudentImport,
    ::testing::Values(
        ImportedFile{"my paragraph.txt", "My dog is big. He likes\r\nlong walks! Every day.\r\n\r\nThe end.\r\n\r\n",
                     {"My dog is big.", "He likes long walks! Every day.", Marker, "The end.", Marker}},
        ImportedFile{"story.rtf",
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Cats nap.} They purr\\par"
                     " softly.\\par\\par Dogs bark.}",
                     {"Cats nap.", "They purr softly.", Marker, "Dogs bark.", Marker}}),
    [](const ::testing::TestParamInfo<ImportedFile>& info) { return info.index == 0 ? "PlainText" : "RichText"; });

TEST_F(ImportLesson, KnownStudentWhoAgreesStartsAfreshWithTheImport) {
    knownStudent();
    const QString file = importFile("import.txt", "First line. Second line\r\n\r\nThird.\r\n");
    Student student(60000);
    importThrough(student, file);
    student.expect("SignIn", signInAs("5B", "SMITH, JOHN"))
        .expect("Message", answer("Are you sure you want to lose your current paragraph?", QMessageBox::Yes))
        .expect("ParagraphNotepad", vxtest::checkThen([&] {
                    // The old record pointed to mine.DOC; starting afresh has emptied that field
                    // by the time the editing is reached.
                    EXPECT_EQ(vx::RecordText(storedRecord(), vx::WPField), "");
                }, atTheEditing({"First line.", "Second line", Marker, "Third.", Marker}, vxtest::exitGame())));
    runProgram();
    student.verify();
    EXPECT_EQ(signInWindows(), 1);
    // Leaving keeps the imported paragraph, and this was the first round of
    // the fresh record.
    EXPECT_EQ(vx::RecordNumber(storedRecord(), vx::RoundsField), 1);
    const QByteArray hold = vxtest::readFile(holdPath());
    // In the hold file the marker has a line to itself between the paragraphs, and each entry ends
    // with a carriage return and a line feed.
    EXPECT_TRUE(hold.contains("First line.\r\nSecond line\r\n\xB6\r\nThird.\r\n")) << hold.toStdString();
}

TEST_F(ImportLesson, KnownStudentWhoDeclinesKeepsTheOwnWork) {
    knownStudent();
    const QString file = importFile("import.txt", "Not wanted after all.\r\n");
    Student student(60000);
    importThrough(student, file);
    student.expect("SignIn", signInAs("5B", "SMITH, JOHN"))
        .expect("Message", answer("Are you sure you want to lose your current paragraph?", QMessageBox::No))
        .expect("ResumeBox", vxtest::checkThen([&] {
                    // By the time the resume box is up the import window is gone and neither file
                    // has been touched.
                    EXPECT_TRUE(vxtest::screens().ImportForm.isNull());
                    EXPECT_EQ(vxtest::readFile(recordPath()), recordBefore);
                    EXPECT_EQ(vxtest::readFile(holdPath()), ownHold);
                }, vxtest::pressOk()))
        // The own work resumes at the topic choice where it was left.
        .expect("TopicPicker", vxtest::checkThen([] {
                    // The work goes on at the topic choice, before any paragraph is on show; an
                    // import still pending would have brought up the notepad.
                    EXPECT_TRUE(vxtest::screens().ParagraphNotepad.isNull());
                }, vxtest::exitGame()));
    runProgram();
    student.verify();
    EXPECT_EQ(signInWindows(), 1);
    // The old record goes on counting: three rounds before and this one make four.
    EXPECT_EQ(vx::RecordNumber(storedRecord(), vx::RoundsField), 4);
    EXPECT_EQ(vx::RecordText(storedRecord(), vx::WPField), vx::fromQt(dirs.recordDir() + "mine.DOC"));
}

TEST_F(ImportLesson, KnownStudentWhoCancelsEndsTheProgramLeavingTheRecord) {
    knownStudent();
    const QString file = importFile("import.txt", "Not now.\r\n");
    Student student(60000);
    importThrough(student, file);
    student.expect("SignIn", signInAs("5B", "SMITH, JOHN"))
        .expect("Message", answer("Are you sure you want to lose your current paragraph?", QMessageBox::Cancel));
    runProgram();  // returns once the program has ended
    student.verify();
    EXPECT_EQ(signInWindows(), 1);
    EXPECT_FALSE(vxtest::session().lesson.GameStarted);
    // The whole file is unchanged, so the visit was not even counted as a round.
    EXPECT_EQ(vxtest::readFile(recordPath()), recordBefore);
    EXPECT_EQ(vxtest::readFile(holdPath()), ownHold);
}

// Leaving the import brings back the title screen, whose Start then leads to
// an ordinary sign-in (whose Cancel ends the program here).
class ImportLeft : public ImportLesson {
protected:
    // Expects a student whose steps already lead out of the import window. It adds the return to
    // the title screen and the sign-in, and runs the program itself, so the tests do not call
    // runProgram().
    void leaveThen(Student& student) {
        student
            .expect("TitleScreen", vxtest::checkThen([] {
                        EXPECT_TRUE(vxtest::screens().ImportForm.isNull());
                    }, [](QWidget* screen) {
                        QTest::mouseClick(qobject_cast<TitleWindow*>(screen)->PressSpaceB, Qt::LeftButton);
                    }))
            .expect("SignIn", [](QWidget* screen) {
                // Checked again after Start, because a pending import would still be attached to
                // the sign-in that follows.
                EXPECT_TRUE(vxtest::screens().ImportForm.isNull());
                QTest::mouseClick(qobject_cast<SignInWindow*>(screen)->BitBtn2, Qt::LeftButton);
            });
        runProgram();
        student.verify();
        EXPECT_FALSE(vxtest::session().lesson.GameStarted);
    }
};

TEST_F(ImportLeft, ByNoAtTheConfirmation) {
    const QString file = importFile("import.txt", "Not this one.\r\n");
    Student student(60000);
    student.expect("TitleScreen", rightClickTitle())
        .expect("PopupMenu", chooseMenuItem("Import"))
        .expect("ImportWindow", pressImportFromFile())
        .expect("OpenDialog", openFile(file))
        .expect("Message", answer("Import this file?", QMessageBox::No));
    leaveThen(student);
}

TEST_F(ImportLeft, ByTheImportWindowsCancel) {
    // No file is written and no open dialog is expected: the window is left before anything is
    // chosen.
    Student student(60000);
    student.expect("TitleScreen", rightClickTitle())
        .expect("PopupMenu", chooseMenuItem("Import"))
        .expect("ImportWindow", [](QWidget* screen) {
            QTest::mouseClick(qobject_cast<TextImportWindow*>(screen)->BitBtn2, Qt::LeftButton);
        });
    leaveThen(student);
}

}  // namespace
