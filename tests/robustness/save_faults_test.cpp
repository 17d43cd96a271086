// Every save of the program, with a failure injected at each of its steps in
// turn (no space, input/output error, permission refused), once and then
// persistently: the save reports a clear message, the file on disk is still
// the previous one, whole, and the next save that can succeed is complete.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <string>

#include "core/error.h"
#include "core/hold_file.h"
#include "core/ini_file.h"
#include "core/record_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "robust_versions.h"
#include "support/record_files.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/lesson/file_error_report.h"
#include "ui/publishing/import_start.h"
#include "ui/publishing/import_window.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"

namespace {

// One kind of save: what it writes for a version number, and how to read back
// what a reader of that file would see.
struct SaveKind {
    const char* name;
    // Runs once for each combination of step, error and mode, in a fresh TestDirs, before the
    // first save. It sets up the session, windows and files that save relies on.
    std::function<void(const vxtest::TestDirs&)> prepare;
    // Called with version 1 for the baseline, 2 while the fault is active and 3 after it is
    // cleared. It has to let a VxError out when the write fails, because the test takes a normal
    // return as an unreported failure.
    std::function<void(const vxtest::TestDirs&, int version)> save;
    // Gives empty bytes when the file is missing, which is what the createOnly kind is compared
    // with after a failed save.
    std::function<QByteArray(const vxtest::TestDirs&)> read;
    std::function<QByteArray(int version)> expected;  // empty: only "not torn"
    bool recordWrite;  // faults go to the record file layer instead
    bool createOnly;   // written only when missing: a failure leaves no file
};

std::string holdPath(const vxtest::TestDirs& d) { return (d.recordDir() + "ANNE_5B.HLD").toStdString(); }

// The version number goes into the response and the second idea, so encodings of versions 1, 2 and
// 3 differ and a leftover or mixed file does not match the expected bytes.
vx::HoldData holdVersion(int v) {
    vx::HoldData h;
    h.topicFileName = "pet.thm";
    h.response = "my dog " + std::to_string(v);
    h.topicSentence = "My dog is the best.";
    h.preBox = std::vector<vx::HoldItem>{{"soft fur", 1}, {"idea " + std::to_string(v), 0}};
    h.writingNotepad = std::vector<std::string>{"He has soft fur."};
    return h;
}

QString talorinPath(const vxtest::TestDirs& d) { return d.settingsDir() + "Talorin.ini"; }

// The record file: a new one with one student, ANNE of 5B.
QString recordPath(const vxtest::TestDirs& d) { return d.recordDir() + "Paragraph.TLN"; }

// The session is reset before the file is written, so callers must do their own session setup
// after this call. The ASSERT returns from this helper only, not from the test that called it.
void prepareRecordFile(const vxtest::TestDirs& d) {
    vxtest::resetSession();
    ASSERT_GT(vxtest::writeRecordFile(vxtest::session(), vx::pathBytes(recordPath(d)), vx::pathBytes(d.programDir()),
                                      {{"ANNE", "5B"}}),
              0);
}

// The student is loaded before the fields are changed, so the name and class are carried over and
// only the comment and progress vary between versions. If saveStudent throws, CloseRecordFile is
// not reached and the unique_ptr destroys the file object on the way out.
void saveRecordVersion(int v) {
    vx::Session& st = vxtest::session();
    std::unique_ptr<TRecFile> rf = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
    vxtest::session().records.loadStudent(*rf, 0);
    st.records.record().comment = "version " + std::to_string(v);
    st.records.record().progress = v;
    vxtest::session().records.saveStudent(*rf);
    CloseRecordFile(*rf);
}

QByteArray readRecordOfSlot0(const vxtest::TestDirs& d) {
    const QByteArray all = vxtest::readFile(recordPath(d));
    const int size = vxtest::session().records.recordSize;
    // Records 0 and 1 are the header and the counters, so slot 0 starts two records in. With a
    // record size of 826 that is byte 1652, for 826 bytes.
    return all.mid(2 * size, size);
}

// The saved paragraph: the draft box's text written where the student chose.
QString paragraphPath(const vxtest::TestDirs& d) { return d.recordDir() + "ANNE_5B.DOC"; }

std::string draftVersion(int v) { return "     My dog is the best. Draft " + std::to_string(v) + "."; }

// The draft box is allocated here and freed by closeWindows, which the test calls before each
// prepare and once at the end.
void prepareDraft(const vxtest::TestDirs&) {
    vxtest::resetSession();
    vxtest::screens().DraftBox = new InstructionBox(vxtest::session());
}

// The import: a lesson with an editing section, a known student, and the
// imported sentences waiting in the import window.
const char ImportScript[] =
    "//title\r\nA lesson\r\n//sections\r\nIntro\r\nEditing\r\n\r\n//Intro\r\nHello.\r\n?Help.\r\n"
    "//Editing\r\n//edit paragraph\r\nEdit it.\r\n?Help.\r\n";

// The file name is made of the name and class of the student that prepareRecordFile creates, so
// the two must be changed together.
std::string importHoldPath(const vxtest::TestDirs& d) { return (d.recordDir() + "ANNE_5B.HLD").toStdString(); }

// prepareRecordFile comes first because it resets the session, which would undo the settings made
// below it. ScriptBase carries no extension: with the base "lesson" the script is written as
// lesson.scr. Student 0 is then loaded so that the import has a current student, and the window is
// left in place for importVersion to find through ImportForm.
void prepareImport(const vxtest::TestDirs& d) {
    prepareRecordFile(d);
    vx::Session& st = vxtest::session();
    st.settings.ProgramDir = vx::fromQt(d.programDir());
    st.settings.ScriptBase = st.settings.ProgramDir + "lesson";
    d.writeProgramFile("lesson.scr", ImportScript);
    d.writeProgramFile("pet.thm", "Pets\r\n");
    std::unique_ptr<TRecFile> rf = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
    vxtest::session().records.loadStudent(*rf, 0);
    CloseRecordFile(*rf);
    auto* form = new TextImportWindow(vxtest::session());
    form->hide();
}

// The empty middle entry stands for a paragraph break; importedHold expects it back as a marker
// byte.
std::vector<std::string> importedSentences(int v) {
    return {"My dog is the best.", "", "He ate " + std::to_string(v) + " bones."};
}

// The sentence list is filled again on every call, so a repeated attempt after a failure starts
// from the same input. The result is checked only when the call returns; with a fault active a
// VxError is expected to leave through here instead.
void importVersion(int v) {
    TextImportWindow* form = vxtest::screens().ImportForm;
    ASSERT_NE(form, nullptr);
    form->SentenceList = importedSentences(v);
    EXPECT_EQ(vx::StartImportedLesson(vxtest::session(), true, vx::fileErrorReporter(vxtest::session())), vx::ImportStart::Started);
}

// Builds the hold file the import should write. preBox and writingNotepad are emplaced, so they
// are present but empty rather than unset, and the blank sentence at index 1 is replaced by a
// single ParagraphMarkerByte.
QByteArray importedHold(int v) {
    vx::HoldData h;
    h.topicFileName = "pet.thm";
    h.preBox.emplace();
    h.writingNotepad.emplace();
    h.paragraphNotepad = importedSentences(v);
    h.paragraphNotepad->at(1) = std::string(1, char(vx::ParagraphMarkerByte));
    return vx::encodeHold(h);
}

const SaveKind Kinds[] = {
    {"hold file", [](const vxtest::TestDirs&) {},
     [](const vxtest::TestDirs& d, int v) { vx::writeHoldFile(vx::systemStorage(), holdPath(d), holdVersion(v)); },
     [](const vxtest::TestDirs& d) { return vxtest::readFile(QString::fromStdString(holdPath(d))); },
     [](int v) { return vx::encodeHold(holdVersion(v)); }, false, false},
    {"Talorin.ini", [](const vxtest::TestDirs&) {},
     [](const vxtest::TestDirs& d, int v) {
         vx::IniFile ini(vx::systemStorage(), talorinPath(d));
         ini.writeString("Records", "Path", "/school/records/" + std::to_string(v) + "/");
         ini.save();
     },
     [](const vxtest::TestDirs& d) { return vxtest::readFile(talorinPath(d)); },
     [](int v) {
         // The exact bytes of the whole file, so version 3 must read "[Records]", then
         // "Path=/school/records/3/", each line ended by CR LF.
         return QByteArray("[Records]\r\nPath=/school/records/") + QByteArray::number(v) + "/\r\n";
     },
     false, false},
    {"Game.ini creation",
     [](const vxtest::TestDirs&) {},
     [](const vxtest::TestDirs& d, int) {
         // Created only when missing: each version starts from no file.
         QFile::remove(d.programDir() + "Game.ini");
         // The creation of Game.ini is a side effect of loading the settings, and the version
         // number plays no part in it.
         vx::loadSettings(vx::systemStorage(), d.programDir().toStdString());
     },
     [](const vxtest::TestDirs& d) { return vxtest::readFile(d.programDir() + "Game.ini"); },
     [](int) { return QByteArray(); }, false, true},
    {"student record", [](const vxtest::TestDirs& d) { prepareRecordFile(d); },
     [](const vxtest::TestDirs&, int v) { saveRecordVersion(v); },
     [](const vxtest::TestDirs& d) { return readRecordOfSlot0(d); },
     [](int) { return QByteArray(); }, true, false},
    {"saved paragraph", prepareDraft,
     [](const vxtest::TestDirs& d, int v) {
         ShowBoxText(vxtest::screens().DraftBox, draftVersion(v));
         vx::SaveParagraph(vxtest::session(), paragraphPath(d));
     },
     [](const vxtest::TestDirs& d) { return vxtest::readFile(paragraphPath(d)); },
     [](int v) { return QByteArray::fromStdString(draftVersion(v) + "\r\n"); }, false, false},
    {"import hold file", prepareImport, [](const vxtest::TestDirs&, int v) { importVersion(v); },
     [](const vxtest::TestDirs& d) { return vxtest::readFile(QString::fromStdString(importHoldPath(d))); },
     importedHold, false, false},
};

// One failure to inject. The error is an errno value handed back by the injector; the step is not
// looked at for record writes, which have their own injector.
struct Fault {
    vx::WriteStep step;  // for whole-file saves
    int error;
};

// Installs the injector that suits the kind of save. The counter is held by a shared_ptr because
// the lambda outlives this function and may be copied, and every copy must count down the same
// number. A single fault starts at 1, so the first matching call fails and later ones pass; the
// persistent 1 << 30 never runs out in three attempts.
void injectFault(const SaveKind& kind, const Fault& fault, bool persistent) {
    auto remaining = std::make_shared<int>(persistent ? 1 << 30 : 1);
    if (kind.recordWrite) {
        vx::os::setFileFaultInjector([=](bool writing, qint64, qint64) {
            // Reads are let through, so opening the file and loading the student still work and
            // only the write of the record fails.
            if (!writing || *remaining == 0) return 0;
            --*remaining;
            return fault.error;
        });
    } else {
        vx::setWriteFaultInjector([=](vx::WriteStep s, const QString&) {
            // Other steps return 0, which means no fault, so a Commit fault is met only after Open
            // and Write have gone through.
            if (s != fault.step || *remaining == 0) return 0;
            --*remaining;
            return fault.error;
        });
    }
}

// Deleting a null pointer does nothing, so this also works for kinds that open no window.
void closeWindows() {
    delete vxtest::screens().DraftBox.data();
    delete vxtest::screens().ImportForm.data();
}

// Clears both injectors whichever was set, since they are installed through global functions and
// would otherwise act on the next save.
void clearFaults() {
    vx::setWriteFaultInjector(nullptr);
    vx::os::setFileFaultInjector(nullptr);
}

// Each combination saves version 1 cleanly, fails to save version 2, then saves version 3 with the
// fault gone. Comparing with the bytes of version 1 shows that a failed save left the file alone,
// and version 3 shows that nothing from the failure blocks later saves.
TEST(SaveFaults, EverySaveSurvivesAFaultAtEveryStep) {
    const vx::WriteStep steps[] = {vx::WriteStep::Open, vx::WriteStep::Write, vx::WriteStep::Commit};
    const int errors[] = {ENOSPC, EIO, EACCES};
    int faultPoints = 0;
    for (const SaveKind& kind : Kinds) {
        for (vx::WriteStep step : steps) {
            // A record is written in place by one write: one step to fail.
            if (kind.recordWrite && step != vx::WriteStep::Write) continue;
            for (int error : errors) {
                for (bool persistent : {false, true}) {
                    SCOPED_TRACE(std::string(kind.name) + " step " + std::to_string(int(step)) + " error " +
                                 std::to_string(error) + (persistent ? " persistent" : " once"));
                    closeWindows();
                    vxtest::TestDirs dirs;
                    kind.prepare(dirs);
                    kind.save(dirs, 1);
                    const QByteArray before = kind.read(dirs);
                    // An empty baseline would make the comparison after the fault pass without
                    // proving anything.
                    ASSERT_FALSE(before.isEmpty());
                    if (!kind.expected(1).isEmpty()) {
                        EXPECT_EQ(before, kind.expected(1));
                    }

                    // Installed only after the baseline is saved and read, so that version 1 is
                    // not hit.
                    injectFault(kind, {step, error}, persistent);
                    // With a persistent fault each of the three attempts must be reported and
                    // leave the file as it was, not just the first.
                    const int attempts = persistent ? 3 : 1;
                    for (int a = 0; a < attempts; ++a) {
                        try {
                            kind.save(dirs, 2);
                            // Reached only if save returned normally. A save that quietly retried
                            // after a single fault would also end up here.
                            ADD_FAILURE() << "the failed save was not reported";
                        } catch (const vx::VxError& e) {
                            const std::string message = e.what();
                            EXPECT_FALSE(message.empty());
                            EXPECT_NE(message.find("Unable to"), std::string::npos) << message;
                        }
                        // The createOnly kind deletes its file before each attempt, so after a
                        // failure there is nothing to read; the other kinds must still show
                        // version 1.
                        EXPECT_EQ(kind.read(dirs), kind.createOnly ? QByteArray() : before)
                            << "the previous file was changed";
                    }
                    clearFaults();
                    // Counts combinations, not attempts, so a persistent fault adds 1 although it
                    // is tried three times.
                    ++faultPoints;

                    kind.save(dirs, 3);
                    if (!kind.expected(3).isEmpty()) {
                        EXPECT_EQ(kind.read(dirs), kind.expected(3));
                    }
                    if (kind.recordWrite) {
                        // The student record has no exact expected bytes, so the comment text
                        // written by saveRecordVersion is searched for in slot 0.
                        EXPECT_NE(kind.read(dirs).indexOf("version 3"), -1);
                    }
                    // No temporary files are left beside the target.
                    for (const QString& dir : {dirs.recordDir(), dirs.settingsDir(), dirs.programDir()})
                        for (const QString& name : QDir(dir).entryList(QDir::Files))
                            EXPECT_FALSE(name.contains(".tmp") || name.contains("XXXX")) << name.toStdString();
                }
            }
        }
    }
    clearFaults();
    closeWindows();
    // hold file, Talorin.ini, Game.ini, saved paragraph and import hold
    // file: 3 steps x 3 errors x 2 modes; the record write: 1 step x 3 errors
    // x 2 modes.
    EXPECT_EQ(faultPoints, 5 * 18 + 6);
    std::printf("fault points tried: %d\n", faultPoints);
}

}  // namespace
