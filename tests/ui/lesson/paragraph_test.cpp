// Whole paragraphs built by the real interpreter on a small course, answered
// by the scripted student through the real list workspaces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <QMessageBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/text.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "support/workspace_screens.h"
#include "support/shown_items.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/lesson/interpreter.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/paragraph_steps.h"
#include "ui/lesson/resume.h"
#include "ui/screens/draft_view.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace {

using vxtest::Action;
using vxtest::Student;
using Strings = std::vector<std::string>;
const std::string M = "\xB6";

std::vector<std::string> items(const ListWorkspace* w) { return vxtest::shownItems(w); }


// The student's keys go where the focus is: in the workspace's list.
void focusOn(ListWorkspace* w) {
    // Key events act on the list that has the focus, and a list in an inactive window may not get
    // it, so the window is activated first.
    w->window()->activateWindow();
    w->focusList();
}

// Selects `row` of the waiting workspace, then does `then` with it.
Action onRow(int row, std::function<void(ListWorkspace*)> then) {
    // The row and the callback are captured by value because the action runs later, when the
    // screen is waiting, long after onRow() has returned.
    return [row, then](QWidget* screen) {
        auto* w = qobject_cast<ListWorkspace*>(screen);
        // Rows count from 0, so a list of three takes 0 to 2 and row 3 is reported as a failure of
        // the script, with the number, instead of acting on some other item.
        if (!w || row >= w->count()) {
            Student::fail(QString("no row %1 to choose").arg(row));
            return;
        }
        // The row is selected before the callback runs, because pressEnter, clickPick,
        // doubleClickRow and dragToOther all act on the current selection.
        w->setSelectedIndex(row);
        focusOn(w);
        then(w);
    };
}
void pressEnter(ListWorkspace* w) { QTest::keyClick(w->list(), Qt::Key_Return); }
void clickPick(ListWorkspace* w) { QTest::mouseClick(w->button(ListWorkspace::Pick), Qt::LeftButton); }
void doubleClickRow(ListWorkspace* w) {
    // visualItemRect() gives viewport coordinates, so the double click has to go to the viewport
    // and not to the list around it.
    const QRect r = w->list()->visualItemRect(w->list()->currentItem());
    QTest::mouseDClick(w->list()->viewport(), Qt::LeftButton, {}, r.center());
}
// Drops the selected item of `w` on the other notepad through the list's
// drag and drop handlers.
void dragToOther(ListWorkspace* w) {
    // The target is whichever notepad `w` is not, so the same helper drags in both directions.
    // Both notepads must exist.
    ListWorkspace* target =
        w == vxtest::screens().WritingNotepad ? vxtest::screens().ParagraphNotepad : vxtest::screens().WritingNotepad;
    QMimeData* mime = w->dragMimeData();
    // Item views take their drag and drop events through the viewport, so the events are sent
    // there.
    QWidget* vp = target->list()->viewport();
    const Qt::DropActions all = Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
    // Enter, move and drop are sent in the order a real drag has, since a view that has not
    // accepted the enter and the move would not expect a drop.
    QDragEnterEvent enter(QPoint(5, 5), all, mime, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent over(QPoint(5, 5), all, mime, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &over);
    QDropEvent drop(QPointF(5, 5), all, mime, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &drop);
    // sendEvent() returns after the event is handled and the events do not own the mime data, so
    // it can be deleted here but not before the drop.
    delete mime;
}

// While the student writes the conclusion, the sentences it sums up stay in
// view: the input box covers no notepad in view, and each shows its first
// sentence.
void expectNotepadsInView() {
    ASSERT_TRUE(vxtest::screens().InputBox);
    const QRect input = vx::boxGeometry(vxtest::screens().InputBox);
    for (ListWorkspace* w : {vxtest::screens().WritingNotepad.data(), vxtest::screens().ParagraphNotepad.data()}) {
        // A notepad that is missing, minimized or hidden shows no sentences that could be covered,
        // so it is passed over.
        if (!w || w->isMinimized() || w->isHidden()) continue;
        const std::string name = w->windowTitle().toStdString();
        EXPECT_FALSE(input.intersects(w->geometry())) << "the input box covers the " << name;
        if (w->count() == 0) continue;
        const QRect first = w->list()->visualItemRect(w->list()->item(0));
        // contains() asks for the whole row. A first sentence that is scrolled half out of view
        // counts as hidden.
        EXPECT_TRUE(w->list()->viewport()->rect().contains(first)) << "the " << name << " hides its first sentence";
    }
}

Action pressInputDone() {
    return [](QWidget* screen) {
        auto* box = qobject_cast<InstructionBox*>(screen);
        // A click on a disabled button does nothing, and the lesson would go on waiting. Checking
        // first turns that into a failure with a clear message.
        if (!box || box->DoneB->isHidden() || !box->DoneB->isEnabled()) {
            Student::fail("the input box offers no Done");
            return;
        }
        QTest::mouseClick(box->DoneB, Qt::LeftButton);
    };
}

// Runs within one test share the signed-in student, so a second run() finds the record and the
// hold file the first one saved. The resume tests rely on this: leave in the first run, look at
// what comes back in the second.
class Paragraph : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::addWorkspaceScreens();
        // The course files are copies in the test's own program folder, so a test can overwrite
        // them without touching the fixtures.
        signedIn.copyFixtures("paragraph", {"para.scr", "pets.thm"});
        signedIn.useScript("para");
    }
    // The window size is fixed because expectNotepadsInView() checks how the boxes and notepads
    // lie within it.
    void run() { signedIn.runLesson(QSize(900, 700)); }
    QByteArray hold() const { return vxtest::readFile(signedIn.holdPath()); }

    // The lesson up to the writing loop's first pass.
    void upToTheWritingLoop(Student& student) {
        // This queues answers and runs nothing itself; the caller adds its own steps and then
        // calls run(). Afterwards the pre box has four rows: the topic sentence at 0 and the ideas
        // at 1 to 3, which is why callers pick ideas from row 1.
        student.expect("InstructionBox", vxtest::pressOk())
            .expect("TopicPicker", vxtest::pickTopic(1))
            .expect("InputBox", vxtest::typeAndOk("my dog Max"), "response")
            .expect("InputBox", vxtest::checkThen([] {
                        ListWorkspace* pre = vxtest::screens().PreBox;
                        ASSERT_TRUE(pre);
                        EXPECT_EQ(pre->windowTitle(), "My Ideas");
                        // The question in the script is completed with the response typed one step
                        // earlier, "my dog Max".
                        EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox), "How does my dog Max look?");
                    }, vxtest::typeAndOk("brown fur")), "first idea")
            .expect("InputBox", vxtest::typeAndOk("chases balls"), "second idea")
            .expect("InputBox", vxtest::checkThen([] {
                        // Two ideas of three: Done is not offered yet.
                        EXPECT_FALSE(vxtest::screens().InputBox->DoneB->isEnabled());
                    }, vxtest::typeAndOk("sleeps a lot")), "third idea")
            .expect("InputBox", pressInputDone(), "Done with the ideas")
            .expect("InputBox", vxtest::typeAndOk("Max is the best dog."), "topic sentence");
    }

    // A first lesson up to the writing loop, left there.
    void leaveInTheWritingLoop() {
        Student student(30000);
        upToTheWritingLoop(student);
        // Leaving at the pre box saves the ideas, the topic sentence and the place in the script,
        // which is the starting point the resume tests need.
        student.expect("PreBox", vxtest::exitGame(), "leave in the writing loop");
        run();
        student.verify();
    }

    // Declared before the two references below, which are bound to its members: members are
    // initialized in the order of declaration.
    vxtest::SignedInStudent signedIn;
    vxtest::TestDirs& dirs = signedIn.dirs;
    // A reference to the QPointer itself, so it follows the window of the current run and reads as
    // null once that window is destroyed.
    QPointer<TGameF>& game = signedIn.game;
};

// The test takes each way of picking at least once: Enter, double click, the Pick button, a drag
// and Ctrl+Z. The ideas are used in the order 1, 3, 2, so the order of writing can be told from
// the order of the ideas.
TEST_F(Paragraph, AWholeParagraphFromIdeasToThePublishingPhase) {
    Student student(30000);
    upToTheWritingLoop(student);
    student
        .expect(
            "PreBox",
            onRow(
                0,
                [](ListWorkspace* pre) {
                    EXPECT_EQ(items(pre), Strings({"Max is the best dog.", "brown fur", "chases balls", "sleeps a lot"}));
                    // The topic sentence is already written, so it enters the list marked as
                    // picked. Without the mark the loop would ask for a sentence about it.
                    EXPECT_EQ(pre->itemPicked(0), 1);
                    EXPECT_EQ(pre->HowText.substr(0, 9), "Keyboard:");
                    // Picking a used item brings up the message and changes nothing: the next
                    // screen is the same pre box, still waiting for a choice.
                    clickPick(pre);  // the grey topic sentence
                }),
            "pick the topic sentence")
        .expect("Message", vxtest::answerMessage("That item was previously picked."))
        .expect("PreBox", onRow(1, pressEnter), "pick brown fur")
        .expect("InputBox", vxtest::checkThen(
                                [] {
                                    InstructionBox* input = vxtest::screens().InputBox;
                                    EXPECT_FALSE(input->Panel3->isHidden());
                                    // The input box repeats the idea just picked, and the
                                    // direction and the help come from the script's pair for the
                                    // first pass.
                                    EXPECT_EQ(input->Label1->text(), "brown fur");
                                    EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox), "Write about how it looks.");
                                    EXPECT_EQ(vxtest::session().lesson.StepHelp, "Help writing looks.");
                                },
                                vxtest::typeAndOk("Max has brown fur.")))
        .expect("PreBox", onRow(3, doubleClickRow), "pick sleeps a lot")
        .expect("InputBox", vxtest::checkThen(
                                [] {
                                    // Beyond the last pair: the last pair's directions.
                                    EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox), "Write about what it does.");
                                },
                                vxtest::typeAndOk("Max sleeps a lot.")))
        .expect("PreBox", onRow(2, clickPick), "pick chases balls")
        .expect("InputBox", vxtest::typeAndOk("Max chases balls."))
        // Every idea is used: the loop is over. "//pick" moves one sentence.
        .expect(
            "WritingNotepad",
            onRow(1,
                  [](ListWorkspace* wn) {
                      // The sentences stand in the order they were written. Row 1 is therefore
                      // "Max sleeps a lot.", from the third idea.
                      EXPECT_EQ(items(wn), Strings({"Max has brown fur.", "Max sleeps a lot.", "Max chases balls."}));
                      // The paragraph starts out with the topic sentence, so one moved sentence
                      // makes it two.
                      EXPECT_EQ(items(vxtest::screens().ParagraphNotepad), Strings({"Max is the best dog."}));
                      // The first line is the script's pick direction with the paragraph's
                      // sentence put in; PickDirections below tests that replacement by itself.
                      EXPECT_EQ(vx::boxText(vxtest::screens().InstructionBox),
                                "It begins with: Max is the best dog.\n\nPick the next sentence.");
                      pressEnter(wn);
                  }),
            "pick by Enter")
        .expect("WritingNotepad",
                onRow(1,
                      [](ListWorkspace* wn) {
                          // The sentence picked by Enter has left the writing notepad, which now
                          // holds brown fur and chases balls. Row 1 is "Max chases balls.", and
                          // that is the one dragged.
                          EXPECT_EQ(items(vxtest::screens().ParagraphNotepad),
                                    Strings({"Max is the best dog.", "Max sleeps a lot."}));
                          dragToOther(wn);
                      }),
                "drag")
        .expect(
            "WritingNotepad",
            [](QWidget* screen) {
                auto* wn = qobject_cast<ListWorkspace*>(screen);
                EXPECT_EQ(items(wn), Strings({"Max has brown fur."}));
                focusOn(wn);
                // Undo takes back the drag alone. "Max chases balls." returns to the end of the
                // writing notepad, while "Max sleeps a lot." stays in the paragraph.
                QTest::keyClick(wn->list(), Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(items(wn), Strings({"Max has brown fur.", "Max chases balls."}));
                // Picking row 0 after the undo puts "Max has brown fur." third, which leaves "Max
                // chases balls." to be picked last.
                wn->setSelectedIndex(0);
                clickPick(wn);
            },
            "undo, then pick")
        .expect("WritingNotepad", onRow(0, clickPick), "the last sentence")
        .expect(
            "InputBox",
            vxtest::checkThen(
                [] {
                    // The order is that of picking: topic sentence, the Enter pick, the pick after
                    // the undo, then the last sentence.
                    EXPECT_EQ(items(vxtest::screens().ParagraphNotepad),
                              Strings({"Max is the best dog.", "Max sleeps a lot.", "Max has brown fur.", "Max chases balls."}));
                    expectNotepadsInView();
                    // The ordering is over: its Undo and Done are gone, so
                    // no click takes a sentence back out of the paragraph.
                    ListWorkspace* wn = vxtest::screens().WritingNotepad;
                    EXPECT_FALSE(wn->buttonVisible(ListWorkspace::Undo));
                    EXPECT_FALSE(wn->buttonVisible(ListWorkspace::Done));
                },
                vxtest::typeAndOk("I love Max.")),
            "conclusion")
        .expect(
            "InstructionBox",
            vxtest::checkThen(
                [] {
                    InstructionBox* draft = vxtest::screens().DraftBox;
                    ASSERT_TRUE(draft);
                    EXPECT_EQ(draft->windowTitle(), "Paragraph Draft");
                    // The draft is one paragraph: an indent of five spaces, then the sentences
                    // joined by single spaces, with the conclusion at the end.
                    EXPECT_EQ(draft->textLines(),
                              QStringList({"     Max is the best dog. Max sleeps a lot. Max has brown fur. Max chases "
                                           "balls. I love Max."}));
                },
                vxtest::pressOk()),
            "the draft")
        .expect("ParagraphNotepad",
                onRow(1,
                      [](ListWorkspace* pn) {
                          EXPECT_TRUE(pn->buttonVisible(ListWorkspace::Remove));
                          EXPECT_TRUE(pn->buttonVisible(ListWorkspace::Move));
                          // Minimizing the writing notepad keeps the student on the paragraph,
                          // which is the list being edited here.
                          EXPECT_TRUE(vxtest::screens().WritingNotepad->isMinimized());
                          // Move takes hold of row 1, Down carries it past row 2 and Return lets
                          // it go, so "Max sleeps a lot." and "Max has brown fur." change places.
                          QTest::mouseClick(pn->button(ListWorkspace::Move), Qt::LeftButton);
                          QTest::keyClick(pn->list(), Qt::Key_Down);
                          QTest::keyClick(pn->list(), Qt::Key_Return);
                          pn->setSelectedIndex(4);
                          QTest::mouseClick(pn->button(ListWorkspace::Remove), Qt::LeftButton);
                          // Done ends the editing step. Without it the lesson would go on waiting
                          // at this notepad.
                          QTest::mouseClick(pn->button(ListWorkspace::Done), Qt::LeftButton);
                      }),
                "edit: move and remove")
        .expect("InstructionBox", vxtest::pressOk(), "editing question")
        .expect(
            "PublishingMenu",
            vxtest::checkThen(
                [] {
                    EXPECT_EQ(items(vxtest::screens().ParagraphNotepad),
                              Strings({"Max is the best dog.", "Max has brown fur.", "Max sleeps a lot.", "Max chases balls."}));
                    EXPECT_EQ(items(vxtest::screens().WritingNotepad), Strings({"I love Max."}));
                    // The draft must be built again from the edited paragraph: the two sentences
                    // are swapped and the conclusion is gone.
                    EXPECT_EQ(vxtest::screens().DraftBox->textLines(),
                              QStringList({"     Max is the best dog. Max has brown fur. Max sleeps a lot. Max chases "
                                           "balls."}));
                },
                vxtest::exitGame()));
    run();
    student.verify();
    // Three lines come first: topic file, response and topic sentence. Then three lists follow,
    // each closed by an empty line: the ideas with their picked flags, the writing notepad and the
    // paragraph. The removed conclusion is therefore found in the second list.
    const QByteArray expected =
        "pets.thm\r\nmy dog Max\r\nMax is the best dog.\r\n"
        "Max is the best dog.\r\n1\r\nbrown fur\r\n1\r\nchases balls\r\n1\r\nsleeps a lot\r\n1\r\n\r\n"
        "I love Max.\r\n\r\n"
        "Max is the best dog.\r\nMax has brown fur.\r\nMax sleeps a lot.\r\nMax chases balls.\r\n\r\n";
    EXPECT_EQ(hold(), expected);
}

// Left in the second pass of the writing loop, the lesson resumes at the
// start of that section with the lists as they were.
TEST_F(Paragraph, ResumesAtTheWritingLoopWithTheListsAsTheyWere) {
    {
        // The first student lives in this block, so it is gone before the second one starts
        // answering screens.
        Student student(30000);
        upToTheWritingLoop(student);
        student.expect("PreBox", onRow(1, pressEnter), "pick brown fur")
            .expect("InputBox", vxtest::typeAndOk("Max has brown fur."))
            .expect("PreBox", vxtest::exitGame(), "leave in the second pass");
        run();
        student.verify();
    }
    // With a progress of 0 the lesson would start from the beginning, and the ResumeBox expected
    // below would not come.
    ASSERT_NE(vxtest::session().records.record().progress, 0);
    Student student(30000);
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("PreBox", [](QWidget* screen) {
                    auto* pre = qobject_cast<ListWorkspace*>(screen);
                    EXPECT_EQ(items(pre), Strings({"Max is the best dog.", "brown fur", "chases balls", "sleeps a lot"}));
                    // The flags come back with the ideas: "brown fur" at row 1 was used in the
                    // first pass, "chases balls" at row 2 was not.
                    EXPECT_EQ(pre->itemPicked(1), 1);
                    EXPECT_EQ(pre->itemPicked(2), 0);
                    EXPECT_EQ(pre->selectedIndex(), 2);  // the first idea not yet used
                    EXPECT_EQ(items(vxtest::screens().WritingNotepad), Strings({"Max has brown fur."}));
                    // The ordering steps were not reached before leaving, so resuming must not
                    // bring up the paragraph notepad early.
                    EXPECT_FALSE(vxtest::screens().ParagraphNotepad);
                    EXPECT_EQ(vxtest::session().lesson.TopicSentence, "Max is the best dog.");
                    // exitGame() returns an action, which is called here on the waiting screen so
                    // that the checks above come first.
                    vxtest::exitGame()(screen);
                });
    run();
    student.verify();
}

// Left while typing the ideas, the replay ends on "//pre" before the pre box
// exists; the box the student's own run creates still takes the saved ideas,
// and the next save keeps them.
TEST_F(Paragraph, ResumesWhileTypingTheIdeasWithTheIdeasTyped) {
    {
        Student student(30000);
        student.expect("InstructionBox", vxtest::pressOk())
            .expect("TopicPicker", vxtest::pickTopic(1))
            .expect("InputBox", vxtest::typeAndOk("my dog Max"), "response")
            .expect("InputBox", vxtest::typeAndOk("brown fur"), "first idea")
            .expect("InputBox", vxtest::typeAndOk("chases balls"), "second idea")
            .expect("InputBox", vxtest::exitGame(), "leave at the third idea");
        run();
        student.verify();
    }
    // Kept as raw bytes, so the comparison at the end also catches a changed flag, a lost line or
    // a different line ending.
    const QByteArray saved = hold();
    // Both ideas carry the flag 0 because no sentence has been written from them yet.
    ASSERT_TRUE(saved.contains("brown fur\r\n0\r\nchases balls\r\n0\r\n")) << saved.toStdString();
    Student student(30000);
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("InputBox", vxtest::checkThen([] {
                    // Once the input box waits for the student the replay has to be over;
                    // otherwise the answers typed now would count as part of it.
                    EXPECT_FALSE(vxtest::session().lesson.Replaying);
                    EXPECT_EQ(items(vxtest::screens().PreBox), Strings({"brown fur", "chases balls"}));
                }, vxtest::exitGame()), "the ideas step again");
    run();
    student.verify();
    // Nothing was typed after resuming, so saving again must give the same bytes. An idea lost or
    // entered twice would show here.
    EXPECT_EQ(hold(), saved);
}

// A main script that ends before the stored Progress (cut short, or of
// 65536 bytes, which loads as empty) cannot rebuild the lists: the lesson
// stops and leaving keeps the saved work and the record as they were.
TEST_F(Paragraph, AScriptThatEndsBeforeTheSavedPlaceKeepsTheSavedWork) {
    leaveInTheWritingLoop();
    const QByteArray saved = hold();
    // Copied by value, since the record itself is used by the runs below and could no longer serve
    // as the thing to compare with.
    const qint32 progress = vxtest::session().records.record().progress;
    ASSERT_NE(progress, 0);
    // Read from the source folder because the copy in the program folder is overwritten by each
    // case.
    const QByteArray script = vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/paragraph/para.scr");
    // The first script stops short of the topic sentence step. The second is padded with spaces to
    // exactly 65536 bytes; a script of 1000 bytes, for example, would get 64536 of them.
    struct Case {
        const char* name;
        QByteArray script;
    } cases[] = {
        {"cut short before //write topic", script.left(script.indexOf("//Topic Sentence"))},
        {"65536 bytes", script + QByteArray(65536 - script.size(), ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file keeps its name, so the saved place now points into a script that no longer
        // reaches it.
        dirs.writeProgramFile("para.scr", c.script);
        // Leaving in the writing loop has already saved the record. The count is set back so that
        // the check below sees the saves of this case alone.
        signedIn.recordSaves = 0;
        // Signing in again with the same record starts each case as a new session on the same
        // saved work.
        vxtest::session().records.signIn(0, vxtest::session().records.record());
        Student student(30000);
        student.expect("ResumeBox", vxtest::pressOk())
            .expect("Message", [](QWidget* screen) {
                        auto* box = qobject_cast<QMessageBox*>(screen);
                        ASSERT_TRUE(box);
                        EXPECT_EQ(box->windowTitle(), "Lesson stopped");
                        box->done(0);
                    });
        run();
        student.verify();
        // Leaving as Exit does.
        ASSERT_TRUE(game);
        // The lesson has stopped but its window is still open, and closing it is what would
        // normally save. This is the moment at which the good work could be overwritten.
        game->close();
        // Closing can leave work queued in the event loop, so that is carried out before the files
        // and the record are compared.
        vx::processPendingEvents();
        EXPECT_EQ(hold(), saved);
        EXPECT_EQ(signedIn.recordSaves, 0);
        // The stored place must stay as well as the hold file. With a repaired script the student
        // can then still resume from it.
        EXPECT_EQ(vxtest::session().records.record().progress, progress);
    }
}

// Program and record folders whose names are outside ASCII: the topics are
// found, the hold file is written under the folder's own bytes, and the
// lesson resumes from it.
TEST_F(Paragraph, FoldersOutsideAsciiRunSaveAndResume) {
    auto& s = vxtest::session();
    // The names are decoded from UTF-8 explicitly, so the letters do not depend on the locale the
    // test runs in.
    const QString program = dirs.programDir() + QString::fromUtf8("Programm-Übung/");
    const QString records = dirs.recordDir() + QString::fromUtf8("Klasse-Größe/");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(records));
    for (const char* f : {"para.scr", "pets.thm"})
        ASSERT_TRUE(QFile::copy(dirs.programDir() + f, program + f));
    // The settings hold paths as bytes, so the names go through encodeName(), the same conversion
    // Qt uses when it opens a file.
    s.settings.ProgramDir = QFile::encodeName(program).toStdString();
    // The script base is the path without its extension; "para" stands for para.scr here.
    s.settings.ScriptBase = s.settings.ProgramDir + "para";
    // This setting names a file and not a folder. The hold file is looked for beside it, in the
    // same folder.
    s.settings.RecordDir = QFile::encodeName(records).toStdString() + "TALORIN.TLN";
    leaveInTheWritingLoop();
    // This local name hides the fixture's hold() method. The path is built by hand so that it does
    // not depend on the code under test.
    const QString hold = records + "SMITH, ANN_5A.HLD";
    ASSERT_TRUE(QFile::exists(hold)) << QDir(records).entryList().join(", ").toStdString();
    // The record has to hold the path in the same bytes as the file system. A converted name would
    // fail to open on the next sign-in.
    EXPECT_EQ(s.records.record().holdFile, QFile::encodeName(hold).toStdString());
    Student student(30000);
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("PreBox", vxtest::checkThen([] {
                    EXPECT_EQ(items(vxtest::screens().PreBox),
                              Strings({"Max is the best dog.", "brown fur", "chases balls", "sleeps a lot"}));
                }, vxtest::exitGame()));
    run();
    student.verify();
}

// The record share fills up while the student works: Exit says so, and the
// hold file on the share stays the one saved before. A real tmpfs, full.
TEST_F(Paragraph, AFullRecordShareKeepsTheSavedWorkAndSaysSo) {
    // The work is saved once while there is room, then the share is filled and a second run tries
    // to save again. Both runs are needed: without the first there would be no older file to
    // protect.
    auto& s = vxtest::session();
    const QString share = dirs.recordDir() + "share/";
    ASSERT_TRUE(QDir().mkpath(share));
    const std::string at = QFile::encodeName(share).toStdString();
    // Mounting takes rights that an ordinary user lacks, so the test is skipped with the reason
    // there. The size option caps the whole file system at 64k, which makes it quick to fill.
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); the full share is not tried";
    // The destructor unmounts the share on every way out, including an ASSERT that leaves the test
    // early. MNT_DETACH takes it out of the tree at once, even if something on it is still open.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{at};
    s.settings.RecordDir = at + "TALORIN.TLN";
    leaveInTheWritingLoop();
    const QString hold = share + "SMITH, ANN_5A.HLD";
    const QByteArray saved = vxtest::readFile(hold);
    // An empty file here would make the comparison at the end prove nothing.
    ASSERT_FALSE(saved.isEmpty());
    {
        QFile fill(share + "fill");
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so a full disk may not show until flush(). The loop goes on
        // while both succeed; with blocks of 4096 bytes, 64k has room for at most 16.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    // The expected reason is taken from strerror(), so the comparison holds whatever language the
    // system words its errors in.
    const QString message = "Unable to write to " + hold + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                            "\n\nYour work could not be saved.";
    Student student(30000);
    // Row 2 is "chases balls". Picking it changes the work, so what leaving tries to save differs
    // from the file on the share.
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("PreBox", onRow(2, pressEnter), "pick an idea")
        .expect("InputBox", vxtest::exitGame(), "leave while writing")
        .expect("Message", vxtest::answerMessage(message));
    run();
    student.verify();
    // The old bytes must survive in full. Writing straight into the hold file would have cut it
    // short on the full share.
    EXPECT_EQ(vxtest::readFile(hold), saved);
    // The two files are the hold file and "fill". Hidden files are counted too, so a temporary
    // file with a leading dot would be noticed.
    EXPECT_EQ(QDir(share).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file was left";
}

// Left while editing, the lesson resumes at the editing step with the
// paragraph as it was.
TEST_F(Paragraph, ResumesAtTheEditingStep) {
    {
        Student student(30000);
        upToTheWritingLoop(student);
        // The ideas are at rows 1 to 3, below the topic sentence, so pass 0 picks row 1 and types
        // "Sentence 1.", and pass 2 picks row 3 and types "Sentence 3."
        for (int i = 0; i < 3; ++i)
            student.expect("PreBox", onRow(1 + i, pressEnter)).expect("InputBox", vxtest::typeAndOk(QString("Sentence %1.").arg(i + 1)));
        // A picked sentence leaves the notepad and the next moves up, so row 0 three times takes
        // Sentences 1, 2 and 3 in order.
        for (int i = 0; i < 3; ++i) student.expect("WritingNotepad", onRow(0, pressEnter));
        student.expect("InputBox", vxtest::typeAndOk("The end."), "conclusion")
            .expect("InstructionBox", vxtest::pressOk(), "the draft")
            .expect("ParagraphNotepad", onRow(3, [](ListWorkspace* pn) {
                        QTest::mouseClick(pn->button(ListWorkspace::Remove), Qt::LeftButton);
                        // The game is left without pressing Done, so the editing step is
                        // unfinished and is the place to resume at.
                        vxtest::exitGame()(pn);
                    }), "remove a sentence, then leave");
        run();
        student.verify();
    }
    Student student(30000);
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("ParagraphNotepad", [](QWidget* screen) {
                    auto* pn = qobject_cast<ListWorkspace*>(screen);
                    // Row 3 of the five was "Sentence 3."; it was removed before leaving, and the
                    // conclusion moved up into its place.
                    EXPECT_EQ(items(pn), Strings({"Max is the best dog.", "Sentence 1.", "Sentence 2.", "The end."}));
                    EXPECT_EQ(items(vxtest::screens().WritingNotepad), Strings({"Sentence 3."}));
                    // The Move button shows that the editing step itself is running again, and
                    // that the notepad is not just being displayed.
                    EXPECT_TRUE(pn->buttonVisible(ListWorkspace::Move));
                    vxtest::exitGame()(screen);
                });
    run();
    student.verify();
}

// Resumed work can bring the paragraph back with more than four items:
// "//pick all" offers Done from its first pick and goes on until the
// student presses it, so no sentence is left behind in the writing notepad.
TEST_F(Paragraph, ResumedParagraphOfMoreThanFourStillOffersDone) {
    // These come on top of the three ideas the script asks for, making six in all. Without them
    // the paragraph could not grow past four items while sentences are still waiting.
    const QStringList ideas = {"licks my face", "hates baths", "digs holes"};
    {
        Student student(30000);
        student.expect("InstructionBox", vxtest::pressOk())
            .expect("TopicPicker", vxtest::pickTopic(1))
            .expect("InputBox", vxtest::typeAndOk("my dog Max"), "response");
        for (const char* idea : {"brown fur", "chases balls", "sleeps a lot"})
            student.expect("InputBox", vxtest::typeAndOk(idea), idea);
        // After the third idea the input box goes on taking ideas until Done is pressed, so these
        // are typed before it.
        student.expect("InputBox", vxtest::typeAndOk(ideas[0]), "a free idea")
            .expect("InputBox", vxtest::typeAndOk(ideas[1]), "a free idea")
            .expect("InputBox", vxtest::typeAndOk(ideas[2]), "a free idea")
            .expect("InputBox", pressInputDone(), "Done with the ideas")
            .expect("InputBox", vxtest::typeAndOk("Max is the best dog."), "topic sentence");
        // Six ideas stand at rows 1 to 6, and each gives one sentence, "Sentence 1." to "Sentence
        // 6."
        for (int i = 0; i < 6; ++i)
            student.expect("PreBox", onRow(1 + i, pressEnter))
                .expect("InputBox", vxtest::typeAndOk(QString("Sentence %1.").arg(i + 1)));
        // One with "//pick", three with "//pick all": five in the paragraph.
        for (int i = 0; i < 4; ++i) student.expect("WritingNotepad", onRow(0, pressEnter));
        student.expect("WritingNotepad", vxtest::checkThen([] {
                           // The topic sentence and Sentences 1 to 4 make five. Sentences 5 and 6
                           // are still in the writing notepad.
                           EXPECT_EQ(vxtest::screens().ParagraphNotepad->count(), 5);
                       }, vxtest::exitGame()), "leave while ordering");
        run();
        student.verify();
    }
    Student student(30000);
    student.expect("ResumeBox", vxtest::pressOk())
        .expect("WritingNotepad", onRow(0, [](ListWorkspace* wn) {
                    EXPECT_EQ(vxtest::screens().ParagraphNotepad->count(), 5);
                    // Done has to be there before the first pick of the resumed step. A step that
                    // waited for the count to reach exactly some number could miss it, since the
                    // list starts out longer.
                    EXPECT_TRUE(wn->buttonVisible(ListWorkspace::Done));
                    // This moves "Sentence 5." and leaves "Sentence 6." as the one remaining item.
                    pressEnter(wn);
                }), "\"//pick all\" with five")
        .expect("WritingNotepad", [](QWidget* screen) {
                    auto* wn = qobject_cast<ListWorkspace*>(screen);
                    EXPECT_EQ(items(wn), Strings({"Sentence 6."}));
                    QTest::mouseClick(wn->button(ListWorkspace::Done), Qt::LeftButton);
                }, "Done with one sentence left")
        .expect("InputBox", vxtest::checkThen([] {
                    // The count is six: the topic sentence and Sentences 1 to 5. Done ends the
                    // step without moving the sentence the student left out.
                    EXPECT_EQ(vxtest::screens().ParagraphNotepad->count(), 6);
                }, vxtest::exitGame()), "conclusion");
    run();
    student.verify();
}

// The student types without clicking first: each free idea goes into the
// input box's text, also after Done has become available.
TEST_F(Paragraph, FreeIdeasAreTypedWhereTheFocusIs) {
    // The keys go to whatever has the focus, with no click or focus call first. If another widget
    // took the focus between two ideas, this would show it.
    const auto typeAtFocus = [](const QString& text) -> Action {
        return [text](QWidget* screen) {
            // The window's own focus widget is asked for, which it remembers even while the window
            // is not the active one.
            QWidget* focus = screen->window()->focusWidget();
            if (focus != vxtest::screens().InputBox->Memo) {
                // The class of the widget that has the focus is named in the failure; "nothing"
                // stands for a window without one, where calling metaObject() would crash.
                Student::fail(QString("the focus is on %1, not in the input box's text")
                                  .arg(focus ? focus->metaObject()->className() : "nothing"));
                return;
            }
            QTest::keyClicks(focus, text);
            QTest::keyClick(focus, Qt::Key_Return);
        };
    };
    Student student(30000);
    student.expect("InstructionBox", vxtest::pressOk())
        .expect("TopicPicker", vxtest::pickTopic(1))
        .expect("InputBox", vxtest::typeAndOk("my dog Max"), "response")
        .expect("InputBox", vxtest::typeAndOk("brown fur"), "first idea")
        .expect("InputBox", vxtest::typeAndOk("chases balls"), "second idea");
    // The first of these is the third idea, typed while Done is still off. It turns Done on, so
    // the other two are typed with the button available, when the focus could move to it.
    for (const char* idea : {"sleeps a lot", "licks my face", "hates baths"})
        student.expect("InputBox", typeAtFocus(idea), idea);
    student.expect("InputBox", pressInputDone(), "Done with the ideas")
        .expect("InputBox", vxtest::typeAndOk("Max is the best dog."), "topic sentence")
        .expect("PreBox", [](QWidget* screen) {
                    // All five ideas must be there in full: keys that landed on another widget
                    // would leave an idea short or missing.
                    EXPECT_EQ(items(qobject_cast<ListWorkspace*>(screen)),
                              Strings({"Max is the best dog.", "brown fur", "chases balls", "sleeps a lot",
                                       "licks my face", "hates baths"}));
                    vxtest::exitGame()(screen);
                });
    run();
    student.verify();
}

// A step whose list the script has not made yet stops the lesson.
TEST_F(Paragraph, AStepBeforeItsListStopsTheLessonWithOurMessage) {
    // This script asks for the topic sentence before any ideas. It is copied in beside para.scr,
    // and the script base is then pointed at it.
    dirs.writeProgramFile("order.scr", vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/paragraph/order.scr"));
    vxtest::session().settings.ScriptBase = vxtest::session().settings.ProgramDir + "order";
    Student student;
    student.expect("Message", vxtest::answerMessage("The script's \"//write topic\" step comes before the ideas are "
                                                    "typed (\"//pre\").\n\nThe lesson cannot go on."));
    run();
    student.verify();
    // The lesson has to stop before it opens anything for the faulty step, so neither the ideas
    // list nor an input box may be left behind.
    EXPECT_TRUE(vxtest::screens().PreBox.isNull());
    EXPECT_TRUE(vxtest::screens().InputBox.isNull());
}

// "%s" becomes the sentence and "%%" a single percent sign, so "100%% sure: %s" reads "100% sure:
// Dogs bark." A line with any other use of "%" is shown exactly as written: in the "%d" case even
// its "%s" stays. A mistake in a script thus shows up as text.
TEST(PickDirections, FormatTemplate) {
    struct Case {
        const char* line;
        const char* shown;
    } cases[] = {
        {"It begins with: %s", "It begins with: Dogs bark."},
        {"100%% sure: %s", "100% sure: Dogs bark."},
        {"Only text", "Only text"},
        {"A %d number stays as it is: %s", "A %d number stays as it is: %s"},
        {"A lone % at the end %", "A lone % at the end %"},
    };
    // The script line is added to the message, so a failure says which of the cases it came from.
    for (const Case& c : cases) EXPECT_EQ(vx::pickDirections(c.line, "Dogs bark."), c.shown) << c.line;
}

}  // namespace
