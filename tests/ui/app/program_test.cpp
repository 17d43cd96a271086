// The built program as a school runs it: started for one student by slot
// number, it signs the student in, starts the lesson and waits; asked to end
// from outside, it leaves as Exit does and the student's record shows the
// lesson.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/record_file.h"
#include "support/programrun.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace {

void copyProgram(const QString& to) {
    const QDir from(vxtest::builtProgramDir());
    for (const QString& name : from.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(from.filePath(name), to + name)) << name.toStdString();
    }
}

// The copied program with one student on record and the record location
// set, started as a school starts it.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        copyProgram(dirs.programDir());
        vxtest::writeRecordWithStudent(dirs.programDir(), recordFile());
        vxtest::writeRecordLocation(dirs.settingsDir() + "Talorin.ini", dirs.recordDir());
    }
    void TearDown() override {
        vxtest::stopIfRunning(program);
        vxtest::resetSession();
    }
    QString recordFile() const { return dirs.recordDir() + "Paragraph.TLN"; }

    // Starts the program and lets it reach the screen where it waits for
    // the student: it must not end by itself meanwhile.
    void startAndLetItWait(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dirs.settingsDir());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(dirs.programDir() + "vexum", arguments);
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
        ASSERT_TRUE(vxtest::appears(dirs.programDir() + "Game.ini", program)) << "the program did not get through its start";
        EXPECT_FALSE(program.waitForFinished(3000)) << "the program ended on its own, exit code " << program.exitCode();
    }

    // Asks the program to end from outside, as a shutdown does.
    void requestEnd() { vxtest::requestEnd(program); }

    // The student's record as the program left it.
    void loadStudent() { vxtest::loadFirstStudent(dirs.programDir(), recordFile()); }
    bool holdFileSaved() const { return QFile::exists(dirs.recordDir() + "LOPEZ, MIA_5B.HLD"); }

    vxtest::TestDirs dirs;  // XDG_CONFIG_HOME: its settings directory
    QProcess program;
};

TEST_F(Program, StartedForASlotSignsInRunsTheLessonAndSavesWhenAskedToEnd) {
    startAndLetItWait({"0"});
    requestEnd();
    loadStudent();
    const auto& st = vxtest::session();
    EXPECT_EQ(st.records.record().name, "LOPEZ, MIA");
    EXPECT_EQ(st.records.record().rounds, 1) << "the sign-in was not counted and saved";
    EXPECT_NE(st.records.record().progress, 0) << "the lesson did not start";
    EXPECT_TRUE(holdFileSaved()) << "no hold file for the unfinished lesson";
}

// A message box waits in a loop of its own, over windows that are still in
// use beneath it; asked to end meanwhile, the program still leaves as Exit
// does.
TEST_F(Program, AskedToEndWhileAMessageBoxIsOpenLeavesAsExitDoes) {
    // The lesson stops at once with its message: the script asks for the
    // topic sentence before any ideas were typed.
    QFile script(dirs.programDir() + "Paragraph.scr");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("//title\r\nOut of Order\r\n//sections\r\nIntro\r\n\r\n//Intro\r\n"
                 "//write topic\r\nWrite your topic sentence.\r\n?Help.\r\n");
    script.close();
    startAndLetItWait({"0"});  // "Lesson stopped"
    requestEnd();
    loadStudent();
    EXPECT_EQ(vxtest::session().records.record().rounds, 1) << "the record was not saved";
    EXPECT_TRUE(holdFileSaved()) << "the hold file was not saved";
}

// The teacher left a comment and the student has work saved. While the
// comment shows, the record file is free for every other workstation and for
// the teacher's tool; ended then, the program leaves at once and touches
// neither the saved work nor the comment, which waits for the next sign-in.
TEST_F(Program, WhileTheTeachersCommentShowsTheRecordFileIsFreeAndEndingKeepsTheWork) {
    loadStudent();
    {
        auto& st = vxtest::session();
        auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        ASSERT_TRUE(f && f->isOpen());
        st.records.record().comment = "Well done on your last paragraph.";
        st.records.record().progress = 40;
        vxtest::session().records.saveStudent(*f);
        CloseRecordFile(*f);
    }
    const QString hold = dirs.recordDir() + "LOPEZ, MIA_5B.HLD";
    const QByteArray work = "pets.thm\r\nmy dog\r\nMy dog is the best pet.\r\nsoft fur\r\n1\r\n\r\n";
    {
        QFile f(hold);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(work);
    }
    startAndLetItWait({"0"});  // signed in, the comment window open
    vx::OpenResult writer = vx::systemStorage().openShared(recordFile().toLocal8Bit().toStdString(), vx::FileAccess::Writer);
    EXPECT_EQ(writer.outcome, vx::OpenOutcome::Opened) << "the comment window holds the record file";
    writer.file.reset();
    ASSERT_NO_FATAL_FAILURE(requestEnd());
    EXPECT_EQ(vxtest::readFile(hold), work);
    loadStudent();
    EXPECT_EQ(vxtest::session().records.record().comment, "Well done on your last paragraph.");
    EXPECT_EQ(vxtest::session().records.record().progress, 40);
    EXPECT_EQ(vxtest::session().records.record().rounds, 0);
}

// Another workstation holds the record file while this one starts for slot
// 0: once the file is free, the student of slot 0 is signed in and the lesson
// runs, instead of the sign-in finding no name before the list was read.
TEST_F(Program, StartedForASlotWhileTheFileIsBusySignsInOnceItIsFree) {
    vx::OpenResult other = vx::systemStorage().openShared(recordFile().toLocal8Bit().toStdString(), vx::FileAccess::Writer);
    ASSERT_EQ(other.outcome, vx::OpenOutcome::Opened);
    startAndLetItWait({"0"});
    other.file.reset();
    EXPECT_FALSE(program.waitForFinished(3000)) << "the program ended on its own";
    ASSERT_NO_FATAL_FAILURE(requestEnd());
    loadStudent();
    EXPECT_EQ(vxtest::session().records.record().rounds, 1) << "slot 0 was not signed in";
    EXPECT_NE(vxtest::session().records.record().progress, 0) << "the lesson did not start";
}

TEST_F(Program, AskedToEndWhileTheSignInRefusesLeaves) {
    startAndLetItWait({"5"});  // no such slot: "No name selected"
    requestEnd();
    loadStudent();
    EXPECT_EQ(vxtest::session().records.record().rounds, 0) << "nobody signed in, yet a sign-in was counted";
}

// A technician's or a script's question about the program is answered on
// the terminal, with no display and nothing started.
TEST(ProgramCommandLine, VersionAndHelpAreAnsweredWithoutADisplay) {
    struct Case {
        const char* argument;
        QByteArray output;  // what the answer must hold
    };
    const Case cases[] = {
        {"--version", "vexum " VEXUM_VERSION "\n"},
        {"--help", "usage: vexum [SLOT]\n"},
    };
    vxtest::TestDirs dirs;
    copyProgram(dirs.programDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(dirs.programDir() + "vexum", {c.argument});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QByteArray out = program.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(c.output)) << out.toStdString();
        EXPECT_FALSE(QFile::exists(dirs.programDir() + "Game.ini")) << "the settings were loaded";
    }
}

}  // namespace
