/*
 * These tests run the start of a lesson from a text the student has just imported, and judge it by
 * what is left on disk. SetUp builds a program folder, a record file holding one student and a
 * hidden import window. A test then lines up the answers to the message boxes and calls
 * StartImportedLesson with the session. Afterwards it compares the returned ImportStart with the
 * bytes of the record file, the hold file and whether the window still exists. The session, the
 * terminating flag and the write fault hook outlive a test, so they have to be put back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>

#include "core/error.h"
#include "core/record_file.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "platform/wait.h"
#include "pubtest.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/lesson/file_error_report.h"
#include "ui/publishing/import_start.h"
#include "ui/publishing/import_window.h"

namespace {

using pubtest::MessageAnswerer;

// The directive "//edit notes" stands before "//Editing" on purpose: it begins like the section
// but is not listed under "//sections", so a search for the bare word would stop too early. The
// right answer is byte 88, where "//Editing" starts.
const QByteArray Script =
    "//title\r\nA lesson\r\n//sections\r\nIntro\r\nEditing\r\n\r\n//Intro\r\nHello.\r\n?Help.\r\n"
    "//edit notes\r\n//Editing\r\n//edit paragraph\r\nEdit it.\r\n?Help.\r\n";

// A record file with one known student whose own work is in progress, an
// import pending with the Part's example paragraph, and a lesson script.
class ImportedLesson : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        auto& st = vxtest::session();
        st.settings.ProgramDir = vx::fromQt(dirs_.programDir());
        st.settings.ScriptBase = st.settings.ProgramDir + "lesson";
        dirs_.writeProgramFile("lesson.scr", Script);
        // The file b.thm is written first, yet the hold file is expected to name a.thm, so the
        // order of creation must not decide which topic is taken.
        dirs_.writeProgramFile("b.thm", "B\r\n");
        dirs_.writeProgramFile("a.thm", "A\r\n");
        const std::string header = vx::NewRecordHeader(st.settings.ProgramDir);
        records_ = dirs_.recordDir() + "STUDENTS.TLN";
        QFile f(records_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header.data(), qint64(header.size()));
        f.close();
        st.settings.RecordDir = vx::fromQt(records_);
        // The record size comes from the length of the header, and has to be known before the
        // calls below place a student's record in the file.
        st.records.recordSize = int(header.size());
        vxtest::session().records.takeNextSlot("O'NEIL/ANN", "5A");
        {
            auto rec = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
            vxtest::session().records.writeCounters(*rec);
            vxtest::session().records.createRecord(*rec);
            // Both values are unlike anything the import stores: 4321 lies beyond the end of the
            // 135-byte script, and the path is outside the test folders. A test can therefore tell
            // a kept record from a reset or moved one.
            st.records.record().progress = 4321;
            st.records.record().paragraphFile = "/elsewhere/own.DOC";
            vxtest::session().records.saveStudent(*rec);
            vxtest::session().records.writeCounters(*rec);
            CloseRecordFile(*rec);
        }
        // Read only after the record file is closed, so that the bytes are complete for the
        // comparisons that expect an untouched file.
        recordBefore_ = vxtest::readFile(records_);
        form_ = new TextImportWindow(vxtest::session());
        // Empty entries are paragraph breaks. The two at the end check that trailing breaks add no
        // further paragraph marks to the hold file.
        form_->SentenceList = {"", "First line.", "Second line", "", "Third.", "", ""};
        form_->hide();
    }
    void TearDown() override {
        // The import may already have destroyed the window; the pointer is then null and the
        // delete does nothing. It goes before the session is reset because it was built on that
        // session.
        delete form_.data();
        vxtest::resetSession();
    }
    // The slash in the student's name would split the path, so the file name carries it as %2F.
    QString holdFile() const { return dirs_.recordDir() + "O'NEIL%2FANN_5A.HLD"; }
    // Reads the progress back from disk, not from memory. Loading slot 0 also replaces the
    // session's current record, so whatever a test checks there afterwards is the stored state
    // too.
    qint32 storedProgress() {
        auto rec = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        vxtest::session().records.loadStudent(*rec, 0);
        CloseRecordFile(*rec);
        return vxtest::session().records.record().progress;
    }

    vxtest::TestDirs dirs_;
    QString records_;
    QByteArray recordBefore_;
    // Becomes null by itself when the window is destroyed, which is how the tests see that an
    // import was dropped.
    QPointer<TextImportWindow> form_;
};

// The result is the byte offset of the directive line, or -1 when there is none. A section counts
// when its listed name contains "edit" in any letter case: "My EDITS" in the second case leads to
// "//my edits" at byte 29. A directive such as "//edit x" that names no listed section is passed
// over.
TEST_F(ImportedLesson, EditingSectionIsTheFirstDirectiveNamingASection) {
    struct Case {
        const char* name;
        QByteArray script;
        const char* line;  // the line found, or null
    };
    const Case cases[] = {
        {"section line of the editing section", Script, "//Editing\r\n"},
        {"letter case ignored", "//x\r\n//sections\r\nMy EDITS\r\n\r\n//my edits\r\n", "//my edits\r\n"},
        {"a sections line first in the file is never taken", "//sections\r\nEdit\r\n\r\n//Edit\r\n", nullptr},
        {"no sections line", "//title\r\nT\r\n//Editing\r\n", nullptr},
        {"no editing directive", "//title\r\n//sections\r\nIntro\r\n\r\n//Intro\r\n//edit x\r\n", nullptr},
        {"sections at the very end", "//title\r\n//sections\r\nEditing", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = dirs_.writeProgramFile("case.scr", c.script);
        const int expected = c.line ? int(c.script.indexOf(c.line)) : -1;
        EXPECT_EQ(vx::findEditingSection(vx::fromQt(path), {}), expected) << c.name;
    }
}

TEST_F(ImportedLesson, KnownStudentAnsweringYesStartsAfreshAtTheEditing) {
    MessageAnswerer answers({QMessageBox::Yes});
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), false, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Started);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "Are you sure you want to lose your current paragraph?");
    EXPECT_EQ(answers.seen()[0].caption, "Confirm");
    EXPECT_EQ(answers.seen()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const qint32 editing = qint32(Script.indexOf("//Editing\r\n"));
    // This reloads the record, so the two checks that follow also look at what was saved.
    EXPECT_EQ(storedProgress(), editing);
    EXPECT_EQ(vxtest::session().records.record().holdFile, vx::pathBytes(holdFile()));
    EXPECT_TRUE(vxtest::session().records.record().paragraphFile.empty());
    // The layout is the topic file, four blank lines, the text, and a closing blank line. The byte
    // B6 on its own line marks each paragraph break, so the leading empty entry gives the first
    // mark and the one before "Third." the second.
    EXPECT_EQ(vxtest::readFile(holdFile()),
              QByteArray("a.thm\r\n\r\n\r\n\r\n\r\n\xB6\r\nFirst line.\r\nSecond line\r\n\xB6\r\nThird.\r\n\r\n"));
    EXPECT_FALSE(form_.isNull());  // still pending for the lesson start
}

TEST_F(ImportedLesson, KnownStudentAnsweringNoKeepsTheRecordAsItWas) {
    MessageAnswerer answers({QMessageBox::No});
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), false, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Abandoned);
    EXPECT_EQ(vxtest::readFile(records_), recordBefore_);
    EXPECT_FALSE(QFile::exists(holdFile()));
    EXPECT_TRUE(form_.isNull());
    EXPECT_FALSE(vx::terminating());
}

TEST_F(ImportedLesson, CancelEndsTheProgramLeavingTheRecord) {
    MessageAnswerer answers({QMessageBox::Cancel});
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), false, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Ended);
    EXPECT_TRUE(vx::terminating());
    EXPECT_EQ(vxtest::readFile(records_), recordBefore_);
    // SetUp clears the flag only for this fixture, so it is cleared here for whatever test runs
    // next.
    vx::resetTerminating();
}

TEST_F(ImportedLesson, NewStudentIsNotAsked) {
    MessageAnswerer answers({});
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), true, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Started);
    EXPECT_TRUE(answers.seen().empty());
    EXPECT_TRUE(QFile::exists(holdFile()));
}

// Yes has already been answered when the missing section is reported, so the second message must
// come before anything is written: the record keeps its bytes and no hold file appears.
TEST_F(ImportedLesson, LessonWithoutEditingSectionAbandonsTheImportUntouched) {
    dirs_.writeProgramFile("lesson.scr", "//title\r\nT\r\n//sections\r\nIntro\r\n\r\n//Intro\r\nHi.\r\n?Help.\r\n");
    MessageAnswerer answers({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), false, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Abandoned);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_TRUE(answers.seen()[1].text.contains("no editing questions"));
    EXPECT_EQ(vxtest::readFile(records_), recordBefore_);
    EXPECT_FALSE(QFile::exists(holdFile()));
    EXPECT_TRUE(form_.isNull());
}

TEST_F(ImportedLesson, FailedHoldWriteLeavesTheRecordResetWithoutTheHoldFile) {
    MessageAnswerer answers({QMessageBox::Yes});
    // Returning ENOSPC fails the write step like a full disk, while 0 lets the other steps pass.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Write ? ENOSPC : 0; });
    EXPECT_THROW(vx::StartImportedLesson(vxtest::session(), false, vx::fileErrorReporter(vxtest::session())), vx::VxError);
    // Removed before the checks, since the hook would otherwise stay in force for later saves.
    vx::setWriteFaultInjector(nullptr);
    EXPECT_FALSE(QFile::exists(holdFile()));
    // The record is the reset one: the next sign-in starts afresh instead of
    // resuming at the editing with a hold file that was never written.
    EXPECT_EQ(storedProgress(), 0);
    auto rec = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
    vxtest::session().records.loadStudent(*rec, 0);
    CloseRecordFile(*rec);
    EXPECT_TRUE(vxtest::session().records.record().holdFile.empty());
}

TEST_F(ImportedLesson, WithoutTopicFilesTheHoldFileNamesNone) {
    QFile::remove(dirs_.programDir() + "a.thm");
    QFile::remove(dirs_.programDir() + "b.thm");
    form_->SentenceList = {"One."};
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), true, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Started);
    // With no topic the first line stays empty but is still written, so the text starts on the
    // sixth line as it does with a topic.
    EXPECT_EQ(vxtest::readFile(holdFile()), QByteArray("\r\n\r\n\r\n\r\n\r\nOne.\r\n\r\n"));
}

}  // namespace
