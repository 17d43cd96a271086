/*
 * Checks signing in against record files written for the purpose: choosing a known student, adding
 * a new one, and what a start argument, a teacher's comment or a lock held elsewhere changes. A
 * test calls prepare() to write the file and then open() to show the window and read it. After
 * that it clicks and types, and looks at session().records, the messages seen and the bytes on
 * disk. The window begins a lesson through a callback, which here counts up world.lessonStarts.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/record_file.h"
#include "platform/wait.h"
#include "support.h"
#include "support/session.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/records/discovery.h"
#include "ui/records/new_student_dialog.h"
#include "ui/records/signin_window.h"
#include "ui/records/teacher_comment_window.h"

namespace {

// The last name comes first and the parts are cut separately, to 20 and 8 characters: 20 + 2 for
// ", " + 8 gives 30 bytes, the width of the name field in a record. The result is bytes with one
// byte per letter, so ß is \xdf. That literal is split before its E because a hex escape would
// swallow the E as another digit.
TEST(NewStudentText, NameAndClassCodeAreCapitalsAndCut) {
    EXPECT_EQ(vx::NewStudentName("smith", "john"), "SMITH, JOHN");
    EXPECT_EQ(vx::NewStudentName(QString(20, 'l'), QString(15, 'f')), std::string(20, 'L') + ", " + std::string(8, 'F'));
    // Blanks in the names stay as typed; only the class code is trimmed.
    EXPECT_EQ(vx::NewStudentName(" smith", "jo "), " SMITH, JO ");
    EXPECT_EQ(vx::NewStudentClass(" 5b "), "5B");
    // Trimming comes before the check for an empty code, so blanks alone count as no class.
    EXPECT_EQ(vx::NewStudentClass("   "), "[NONE]");
    // Letters keep their single byte: no "SS" for a sharp s.
    EXPECT_EQ(vx::NewStudentName(QString::fromUtf8("stra\u00dfe"), QString::fromUtf8("\u00e9lise")),
              "STRA\xdf" "E, \xc9LISE");
    // A letter whose capital has no single byte stays as typed, not "?".
    EXPECT_EQ(vx::NewStudentName(QString::fromUtf8("\u00b5ller"), "ann"), "\xb5LLER, ANN");
}

class SignIn : public ::testing::Test {
protected:
    vxtest::SignInWorld world;
    // Does not own the window. A test may delete it, and the pointer then turns null instead of
    // dangling.
    QPointer<SignInWindow> form;
    QString recordPath() const { return world.recordFile(world.dirs.recordDir()); }
    // The rows become slots in their order, the first one slot 0. Opening with WriteOnly empties
    // an existing file, so tests that loop can call this again for a fresh start. The file is
    // closed on return, before open() reads it.
    void prepare(const std::vector<vxtest::StudentRow>& students) {
        QFile f(recordPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vxtest::recordFileBytes(vxtest::session().settings.ProgramDir, students));
    }
    // The window is shown first and the discovery then reads the records for it, so prepare() must
    // have run before. RecordDir is set on each call because it starts as the folder here, while
    // after discovery the tests use it as the path of the record file itself.
    void open() {
        auto& st = vxtest::session();
        st.settings.ScriptBase = st.settings.ProgramDir + "Paragraph";
        form = new SignInWindow(vxtest::session(), {[this] { ++world.lessonStarts; }, {}});
        form->show();
        st.settings.RecordDir = vxtest::bytes(world.dirs.recordDir());
        vx::DiscoverRecords(vxtest::session());
    }
    // The class comes first, since the name list depends on it. A class has to be listed exactly
    // once however many students share it. Of several equal names the first is taken. A failed
    // ASSERT leaves this helper but not the test that called it.
    void choose(const QString& classCode, const QString& name) {
        const auto codes = form->ListBox1->findItems(classCode, Qt::MatchExactly);
        ASSERT_EQ(codes.size(), 1) << classCode.toStdString();
        form->ListBox1->setCurrentItem(codes.front());
        const auto names = form->ListBox2->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(names.isEmpty()) << name.toStdString();
        form->ListBox2->setCurrentItem(names.front());
    }
    // Returns null when the form did not come up, which callers check with an ASSERT. It waits
    // until the form is active because the tests that follow the focus from field to field need an
    // active window.
    NewStudentDialog* openNewStudent() {
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        NewStudentDialog* add = vxtest::screens().NewStudentForm;
        if (!add) return nullptr;
        add->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(add));
        return add;
    }
    // The file consists of blocks of 826 bytes, and two of them stand before the first student.
    // Slot 1 therefore begins at (2 + 1) * 826 = 2478. For a slot past the end of the file the
    // result is shorter or empty.
    QByteArray record(int slot) const { return vxtest::readFile(recordPath()).mid((2 + slot) * 826, 826); }
    static qint32 number(const QByteArray& record, int offset) {
        qint32 v = 0;
        for (int b = 3; b >= 0; --b) v = (v << 8) | quint8(record[offset + b]);
        return v;
    }
    // Writes the student who is signed in back to the file, so a sign-in must have gone before. It
    // opens the file through RecordDir and therefore needs the path that open() has settled.
    void save() {
        auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        vxtest::session().records.saveStudent(*f);
        CloseRecordFile(*f);
    }
};

TEST_F(SignIn, EmptyRecordFileAsksForAName) {
    // A valid file with no students in it, so there is nothing to choose in the lists.
    prepare({});
    open();
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(world.messages.seen().size(), 1u);
    EXPECT_EQ(world.messages.seen()[0].caption, "No name selected");
    EXPECT_EQ(world.messages.seen()[0].text, "You must select or add your name before you can continue.");
    EXPECT_EQ(world.messages.seen()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(world.messages.seen()[0].icon, QMessageBox::NoIcon) << "a refusal shows no icon";
    EXPECT_EQ(world.lessonStarts, 0);
    // -1 is the value for nobody signed in; slots count from 0.
    EXPECT_EQ(vxtest::session().records.student(), -1);
}

// Three students share one name, in slots 0, 1 and 2. Going by the name alone would pick slot 0
// and raise its 3 rounds to 4. With class 5B the candidates are slots 1 and 2; the first wins, and
// its 7 rounds become 8.
TEST_F(SignIn, SameNameInTwoClassesIsToldApartByTheClass) {
    prepare({{"5A", "SMITH, JOHN", "", 3}, {"5B", "SMITH, JOHN", "", 7}, {"5B", "SMITH, JOHN", "", 9}});
    open();
    choose("5B", "SMITH, JOHN");
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const auto& st = vxtest::session();
    // Within the class the first slot wins.
    EXPECT_EQ(st.records.student(), 1);
    EXPECT_EQ(st.records.record().classCode, "5B");
    EXPECT_EQ(st.records.record().rounds, 8);
    // Signing in stamps the record with the current day, not the later saving.
    EXPECT_EQ(st.records.record().lastPlayed, vx::TodayDayNumber());
    EXPECT_EQ(world.lessonStarts, 1);
    EXPECT_TRUE(world.messages.seen().empty());
}

TEST_F(SignIn, DoubleClickOnANameSignsIn) {
    prepare({{"[NONE]", "LEE, ANN", ""}});
    open();
    auto* item = form->ListBox2->item(0);
    ASSERT_NE(item, nullptr);
    form->ListBox2->setCurrentItem(item);
    // What a double click on the name reports.
    emit form->ListBox2->itemDoubleClicked(item);
    EXPECT_EQ(vxtest::session().records.student(), 0);
    EXPECT_EQ(world.lessonStarts, 1);
}

// Enter presses OK from the lists, and presses the button that has the
// focus, as in any dialog.
TEST_F(SignIn, EnterPressesOKOrTheFocusedButton) {
    prepare({{"[NONE]", "LEE, ANN", ""}});
    open();
    // Nothing is chosen yet, so the refusal shows two things: Enter in the list reaches OK, and it
    // does not choose the focused row on the way.
    QTest::keyClick(form->ListBox2, Qt::Key_Return);
    EXPECT_EQ(world.messages.captions(), "No name selected");
    EXPECT_EQ(world.lessonStarts, 0);
    form->ListBox2->setCurrentRow(0);
    QTest::keyClick(form->ListBox2, Qt::Key_Return);
    EXPECT_EQ(world.lessonStarts, 1);
    EXPECT_EQ(vxtest::session().records.record().name, "LEE, ANN");

    // The form opens from the same window after a lesson has begun, so the count goes on from 1 to
    // 2.
    NewStudentDialog* add = openNewStudent();
    ASSERT_NE(add, nullptr);
    QTest::keyClicks(add->FirstNameE, "kim");
    QTest::keyClick(add->FirstNameE, Qt::Key_Return);
    QTest::keyClicks(add->LastNameE, "adams");
    QTest::keyClick(add->LastNameE, Qt::Key_Return);
    // Fatal because the next key is sent to this button; without the focus there, the last step
    // would prove nothing about Enter.
    ASSERT_EQ(QApplication::focusWidget(), add->BitBtn1);
    QTest::keyClick(add->BitBtn1, Qt::Key_Return);
    EXPECT_EQ(world.lessonStarts, 2);
    EXPECT_EQ(vxtest::session().records.record().name, "ADAMS, KIM");
}

// With the keys alone: the first arrow press chooses the first name, which
// has the focus frame but is not chosen yet, whichever arrow it is.
TEST_F(SignIn, TheFirstArrowChoosesTheFirstName) {
    for (const Qt::Key arrow : {Qt::Key_Down, Qt::Key_Up}) {
        prepare({{"[NONE]", "LEE, ANN", ""}, {"[NONE]", "ADAMS, KIM", ""}});
        open();
        ASSERT_EQ(form->ListBox2->count(), 2);
        QTest::keyClick(form->ListBox2, arrow);
        ASSERT_EQ(form->ListBox2->selectedItems().size(), 1);
        // The list is sorted by name: ADAMS, KIM stands first although LEE, ANN has slot 0. An
        // arrow that moved on from the focused row would have chosen LEE, ANN on Down.
        EXPECT_EQ(form->ListBox2->selectedItems().front()->text(), "ADAMS, KIM");
        // From the second press on the arrows move as usual.
        QTest::keyClick(form->ListBox2, Qt::Key_Down);
        EXPECT_EQ(form->ListBox2->selectedItems().front()->text(), "LEE, ANN");
        // The window has to go before the next round, or open() would put a second one on the same
        // session.
        delete form.data();
    }
}

TEST_F(SignIn, NewStudentTypedWithBlanksAndSmallLettersIsStoredInCapitals) {
    prepare({{"5A", "ADAMS, KIM", ""}});
    open();
    NewStudentDialog* add = openNewStudent();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->windowTitle(), "New Student");
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(add->ClassE->currentText(), "[NONE]");
    // The two entries are [NONE] and the 5A of the one known student.
    EXPECT_EQ(add->ClassE->count(), 2);

    // Enter walks class, first name, last name, OK.
    add->ClassE->setFocus();
    // The box starts out with [NONE]; selecting it lets the typed code replace it instead of
    // adding to it.
    add->ClassE->lineEdit()->selectAll();
    QTest::keyClicks(add->ClassE->lineEdit(), " 5b ");
    QTest::keyClick(add->ClassE->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), add->FirstNameE);
    QTest::keyClicks(add->FirstNameE, "john");
    QTest::keyClick(add->FirstNameE, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), add->LastNameE);
    QTest::keyClicks(add->LastNameE, "smith");
    QTest::keyClick(add->LastNameE, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), add->BitBtn1);
    EXPECT_EQ(world.lessonStarts, 0);  // Enter itself signs nobody in

    // Enter again presses OK, which now has the focus.
    QTest::keyClick(add->BitBtn1, Qt::Key_Return);
    const auto& st = vxtest::session();
    // The new student takes the next free slot behind slot 0. The count and nextSlot both go to 2,
    // and the first lesson counts as round 1.
    ASSERT_EQ(st.records.student(), 1);
    EXPECT_EQ(st.records.students[1].name(), "SMITH, JOHN");
    EXPECT_EQ(st.records.students[1].classCode(), "5B");
    EXPECT_EQ(st.records.studentCount, 2);
    EXPECT_EQ(st.records.nextSlot, 2);
    EXPECT_EQ(st.records.record().rounds, 1);
    EXPECT_EQ(world.lessonStarts, 1);
    EXPECT_FALSE(add->isVisible());
    EXPECT_EQ(vxtest::screens().NewStudentForm, add);  // hidden, not destroyed
    // The file holds the record and the raised count.
    const QByteArray r = record(1);
    // Text fields are padded with blanks to their width: 30 bytes for the name, then 15 for the
    // class code.
    EXPECT_EQ(r.left(30), QByteArray("SMITH, JOHN").leftJustified(30, ' '));
    EXPECT_EQ(r.mid(30, 15), QByteArray("5B").leftJustified(15, ' '));
    // The counts stand as text at the start of the second block. The length 4 is given so that the
    // zero byte behind "2,2" is compared too.
    EXPECT_EQ(vxtest::readFile(recordPath()).mid(826, 4), QByteArray("2,2\0", 4));
}

// The typed text is compared in its stored form: "5b", "John" and "Smith" become 5B and SMITH,
// JOHN and so match slot 0. The rounds go from 4 to 5 in memory, while the file stays byte for
// byte the same, because signing in a known student does not write it.
TEST_F(SignIn, KnownStudentTypedAgainSignsInWithoutANewRecord) {
    prepare({{"5B", "SMITH, JOHN", "", 4}});
    open();
    NewStudentDialog* add = openNewStudent();
    ASSERT_NE(add, nullptr);
    add->ClassE->setEditText("5b");
    QTest::keyClicks(add->FirstNameE, "John");
    QTest::keyClicks(add->LastNameE, "Smith");
    const QByteArray before = vxtest::readFile(recordPath());
    QTest::mouseClick(add->BitBtn1, Qt::LeftButton);
    const auto& st = vxtest::session();
    EXPECT_EQ(st.records.student(), 0);
    EXPECT_EQ(st.records.studentCount, 1);
    EXPECT_EQ(st.records.record().rounds, 5);
    EXPECT_EQ(world.lessonStarts, 1);
    EXPECT_EQ(vxtest::readFile(recordPath()), before);
}

// Another workstation added SMITH, ANN of 5A after this one read its lists:
// typing the same student here signs that record in instead of making a
// second one (whose saves would overwrite the first one's hold file).
TEST_F(SignIn, AStudentAddedElsewhereSinceTheListsWereReadIsSignedIn) {
    prepare({{"4C", "LEE, KIM", ""}});
    open();
    // Makes sure the lists were read with one student before the file changes behind the window's
    // back.
    ASSERT_EQ(vxtest::session().records.studentCount, 1);
    {
        QFile f(recordPath());
        // The enclosing block closes the file, so the new bytes are on disk before they are read
        // back for the later comparison.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(vxtest::recordFileBytes(vxtest::session().settings.ProgramDir,
                                        {{"4C", "LEE, KIM", ""}, {"5A", "SMITH, ANN", "", 3}}));
    }
    const QByteArray before = vxtest::readFile(recordPath());
    NewStudentDialog* add = openNewStudent();
    ASSERT_NE(add, nullptr);
    add->ClassE->setEditText("5A");
    QTest::keyClicks(add->FirstNameE, "Ann");
    QTest::keyClicks(add->LastNameE, "Smith");
    QTest::mouseClick(add->BitBtn1, Qt::LeftButton);
    const auto& st = vxtest::session();
    // Slot 1 is not in the lists this window has read, so the student can only be found by looking
    // at the file again before adding. The 3 rounds written by the other workstation become 4.
    EXPECT_EQ(st.records.student(), 1);
    EXPECT_EQ(st.records.record().rounds, 4);
    EXPECT_EQ(world.lessonStarts, 1);
    EXPECT_EQ(vxtest::readFile(recordPath()), before) << "a second SMITH, ANN was written";
}

// The same student signed in on another workstation (its hold on the
// student's byte of the lock file beside the record file): this one says so;
// Cancel chooses again, Ignore goes on without saving, Retry signs in once
// the other lesson has ended.
TEST_F(SignIn, AStudentSignedInElsewhereIsToldSo) {
    prepare({{"5A", "SMITH, ANN", "", 3}});
    open();
    // Built from RecordDir after open(), when it holds the path of the record file.
    const std::string lockFile = vx::StudentLockPath(vxtest::session().settings.RecordDir);
    // The test plays the other workstation itself. Byte 0 belongs to the student in slot 0, and
    // the lock lasts as long as elsewhere.lock is kept.
    vx::ByteLockResult elsewhere = vx::systemStorage().lockByte(lockFile, 0);
    ASSERT_EQ(elsewhere.outcome, vx::ByteLockOutcome::Locked);
    auto& st = vxtest::session();

    world.messages.answer(QMessageBox::Cancel);
    // Choosing once is enough: Cancel and Ignore leave the selection alone, so the later attempts
    // just press OK.
    choose("5A", "SMITH, ANN");
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world.messages.captions(), "Signed in elsewhere");
    EXPECT_TRUE(world.messages.seen()[0].text.startsWith("SMITH, ANN is signed in on another computer.\n"));
    EXPECT_EQ(world.messages.seen()[0].buttons, QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel);
    EXPECT_EQ(world.lessonStarts, 0);
    EXPECT_EQ(st.records.student(), -1);

    world.messages.clear();
    world.messages.answer(QMessageBox::Ignore);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world.lessonStarts, 1);
    // A lesson without the lock is marked as read-only and holds no claim, which is what keeps it
    // from saving over the other workstation's work.
    EXPECT_TRUE(st.records.readOnlyLesson);
    EXPECT_EQ(st.records.studentClaim, nullptr);

    world.messages.clear();
    // The callback gives the lock up while the box is being answered, so Retry finds the byte
    // free. A single caption afterwards means that the question was not put a second time.
    world.messages.answer(QMessageBox::Retry, [&] { elsewhere.lock.reset(); });
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world.messages.captions(), "Signed in elsewhere");
    EXPECT_EQ(world.lessonStarts, 2);
    EXPECT_FALSE(st.records.readOnlyLesson);
    ASSERT_NE(st.records.studentClaim, nullptr);
    // Now this workstation keeps the others off the student.
    EXPECT_EQ(vx::systemStorage().lockByte(lockFile, 0).outcome, vx::ByteLockOutcome::HeldElsewhere);
    // The claim lives in the shared session and would keep the byte locked beyond this test.
    st.records.studentClaim.reset();
}

TEST_F(SignIn, NewStudentFormLimitsAndRefusals) {
    prepare({});
    open();
    NewStudentDialog* add = openNewStudent();
    ASSERT_NE(add, nullptr);
    // More is typed than the fields take: 25, 18 and 12 characters leave 20, 15 and 10. The first
    // name box accepts 15 letters although NewStudentName keeps 8 of them.
    QTest::keyClicks(add->LastNameE, QString(25, 'l'));
    QTest::keyClicks(add->FirstNameE, QString(18, 'f'));
    add->ClassE->lineEdit()->clear();
    QTest::keyClicks(add->ClassE->lineEdit(), QString(12, 'c'));
    EXPECT_EQ(add->LastNameE->text().size(), 20);
    EXPECT_EQ(add->FirstNameE->text().size(), 15);
    EXPECT_EQ(add->ClassE->currentText().size(), 10);

    struct Case {
        const char* first;
        const char* last;
        const char* caption;
        const char* text;
    };
    // The characters are listed once each, separated by blanks, the last name's before the first
    // name's. In the last row the first name's one character also occurs in the last name and is
    // not repeated. Characters that can be kept, such as "ukasz", are left out of the list.
    const Case cases[] = {
        {"", "SMITH", "No first name", "You must enter your first name."},
        {"JOHN", "", "No last name", "You must enter your last name."},
        // Stored as "?", these would make "Łukasz" and "Ńukasz" one record.
        {"\xc5\x81ukasz", "NOWAK", "Character not allowed",
         "The records cannot keep these characters of the name: \xc5\x81\n\nPlease type the name without them, "
         "for example with letters that have no accent."},
        {"\xe7\x8e\x8b", "\xe6\x9d\x8e\xe7\x8e\x8b", "Character not allowed",
         "The records cannot keep these characters of the name: \xe6\x9d\x8e \xe7\x8e\x8b\n\nPlease type the name "
         "without them, for example with letters that have no accent."},
    };
    for (const auto& c : cases) {
        // Each row must bring exactly one message, so those of the row before are dropped.
        world.messages.clear();
        add->FirstNameE->setText(QString::fromUtf8(c.first));
        add->LastNameE->setText(QString::fromUtf8(c.last));
        QTest::mouseClick(add->BitBtn1, Qt::LeftButton);
        ASSERT_EQ(world.messages.seen().size(), 1u) << c.caption;
        EXPECT_EQ(world.messages.seen()[0].caption, c.caption);
        EXPECT_EQ(world.messages.seen()[0].text, c.text);
        EXPECT_EQ(world.messages.seen()[0].icon, QMessageBox::Critical);
        // The form stays on top: a box of its own would open behind it.
        EXPECT_EQ(world.messages.seen()[0].owner, "New Student");
        EXPECT_TRUE(add->isVisible());
    }
    // The class code the same way.
    world.messages.clear();
    add->FirstNameE->setText("ANN");
    add->LastNameE->setText("NOWAK");
    add->ClassE->setEditText(QString::fromUtf8("5\u0141"));
    QTest::mouseClick(add->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(world.messages.seen().size(), 1u);
    EXPECT_TRUE(world.messages.seen()[0].text.startsWith(
        QString::fromUtf8("The records cannot keep these characters of the class code: \u0141")));
    EXPECT_EQ(world.lessonStarts, 0);
    EXPECT_EQ(vxtest::session().records.studentCount, 0);

    // An empty class code becomes [NONE]; Cancel leaves and enables sign-in.
    add->LastNameE->clear();
    add->ClassE->lineEdit()->clear();
    QTest::mouseClick(add->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(add->ClassE->currentText(), "[NONE]");
    QTest::mouseClick(add->BitBtn2, Qt::LeftButton);
    // Cancel destroys the form, whereas a successful OK merely hides it.
    EXPECT_TRUE(vxtest::waitUntil([] { return vxtest::screens().NewStudentForm.isNull(); }));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_EQ(vxtest::session().records.studentCount, 0);
}

TEST_F(SignIn, TeacherCommentIsShownOnceBeforeTheLesson) {
    prepare({{"5A", "ADAMS, KIM", "Lovely work on your last paragraph."}});
    open();
    choose("5A", "ADAMS, KIM");
    bool disabledWhileShown = false;
    QString shown;
    // The click on OK further down does not return until the comment box is closed, so what
    // happens in the box is arranged beforehand and runs once the box is visible.
    vxtest::whenReady(
        [] { return !vxtest::screens().TeacherCommentBox.isNull() && vxtest::screens().TeacherCommentBox->isVisible(); },
        [&] {
            TeacherCommentWindow* box = vxtest::screens().TeacherCommentBox;
            shown = box->Memo1->toPlainText();
            // Taken while the box is up: the window must be locked and the lesson must not have
            // begun. After the click both would look different.
            disabledWhileShown = !form->isEnabled() && world.lessonStarts == 0;
            EXPECT_EQ(box->windowTitle(), "Comment from teacher");
            QTest::keyClick(box, Qt::Key_Return);
        });
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown, "Lovely work on your last paragraph.");
    EXPECT_TRUE(disabledWhileShown);
    EXPECT_EQ(world.lessonStarts, 1);
    EXPECT_TRUE(form->isEnabled());
    // The comment is dropped from the record in memory once it has been shown; the file keeps it
    // until the next save.
    EXPECT_TRUE(vxtest::session().records.record().comment.empty());

    // The next save blanks the field, and the next sign-in shows nothing.
    save();
    // The comment field follows the name (30 bytes) and the class code (15 bytes), so it begins at
    // 45; it is 255 bytes wide and filled with blanks when empty.
    EXPECT_EQ(record(0).mid(45, 255), QByteArray(255, ' '));
        // Ends the first sign-in, so that the second one reads the record from the file again, now
        // without a comment.
        vxtest::session().records.signOut();
    open();
    choose("5A", "ADAMS, KIM");
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(world.lessonStarts, 2);
    EXPECT_TRUE(vxtest::screens().TeacherCommentBox.isNull());
}

// Behaves just like SignIn and gives these tests a suite name of their own. They set
// settings.Arguments before open(), because the argument is acted on without any click once the
// window is up.
class SlotArgument : public SignIn {};

TEST_F(SlotArgument, ANumberInsideTheSlotsSignsThatStudentIn) {
    prepare({{"5A", "ADAMS, KIM", ""}, {"5B", "SMITH, JOHN", ""}});
    // Slots count from 0, so "1" means the second row, SMITH, JOHN.
    vxtest::session().settings.Arguments = {"1"};
    open();
    // The sign-in may follow after open() has returned, hence the wait.
    EXPECT_TRUE(vxtest::waitUntil([&] { return world.lessonStarts == 1; }));
    EXPECT_EQ(vxtest::session().records.student(), 1);
    EXPECT_EQ(vxtest::session().records.record().name, "SMITH, JOHN");
}

TEST_F(SlotArgument, ANumberOutsideTheSlotsIsIgnored) {
    // With two students the slots are 0 and 1. "2" is the first number above them and "-1" the
    // first below, which is also the value for nobody. The other two are the ends of the 32-bit
    // range: still numbers, so they must not get the message for text that is no number.
    for (const char* arg : {"2", "-1", "2147483647", "-2147483648"}) {
        prepare({{"5A", "ADAMS, KIM", ""}, {"5B", "SMITH, JOHN", ""}});
        vxtest::session().settings.Arguments = {arg};
        world.messages.clear();
                open();
        EXPECT_TRUE(vxtest::waitUntil([&] { return world.messages.seen().size() == 1; })) << arg;
        EXPECT_EQ(world.messages.captions(), "No name selected") << arg;
        EXPECT_EQ(vxtest::session().records.student(), -1) << arg;
        // The normal choice still works.
        choose("5A", "ADAMS, KIM");
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(vxtest::session().records.student(), 0) << arg;
        // The next round counts from zero and expects nobody to be signed in, so both are set back
        // here.
        world.lessonStarts = 0;
        vxtest::session().records.signOut();
    }
}

TEST_F(SlotArgument, TextThatIsNoNumberIsReportedAndTheWindowStays) {
    // Text, a number too large for the slot field, and a number with more after it.
    for (const char* arg : {"abc", "99999999999999999999", "1x"}) {
        prepare({{"5A", "ADAMS, KIM", ""}});
        vxtest::session().settings.Arguments = {arg};
        world.messages.clear();
        open();
        EXPECT_TRUE(vxtest::waitUntil([&] { return world.messages.seen().size() == 1; })) << arg;
        // The wait above reports a timeout without stopping, so this guards the index in the next
        // line.
        ASSERT_FALSE(world.messages.seen().empty()) << arg;
        // The message quotes the argument as it was given, unlike a number outside the slots,
        // which leads to the ordinary "No name selected".
        EXPECT_EQ(world.messages.seen()[0].text, QString("'%1' is not a valid integer value").arg(arg));
        EXPECT_TRUE(form->isVisible()) << arg;
        EXPECT_TRUE(form->isEnabled()) << arg;
        EXPECT_EQ(vxtest::session().records.student(), -1) << arg;
        EXPECT_EQ(world.lessonStarts, 0) << arg;
    }
}

TEST_F(SignIn, CancelOrClosingEndsTheProgram) {
    prepare({});
    open();
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(vx::terminating());
    // The flag is still set from the Cancel button; left that way, the second check would pass
    // whatever close() does.
    vx::resetTerminating();
    open();
    form->close();
    EXPECT_TRUE(vx::terminating());
}

}  // namespace
