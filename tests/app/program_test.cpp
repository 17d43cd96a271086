// The built program as a school runs it: started for one student by slot
// number, it signs the student in, starts the lesson and waits; asked to end
// from outside, it leaves as Exit does and the student's record shows the
// lesson.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include "app/state.h"
#include "platform/filelock.h"
#include "records/recfile.h"
#include "support/testdirs.h"

namespace {

std::string bytes(const QString& s) { return s.toLocal8Bit().toStdString(); }

void copyProgram(const QString& to) {
    const QDir from(vxtest::builtProgramDir());
    for (const QString& name : from.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(from.filePath(name), to + name)) << name.toStdString();
    }
}

// The record file a teacher's first start would have made for this program
// directory, with one student in slot 0.
void writeRecordWithStudent(const QString& programDir, const QString& recordFile) {
    vx::resetState();
    auto& st = vx::state();
    st.ProgramDir = bytes(programDir);
    st.RecordDir = bytes(recordFile);
    QFile file(recordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string header = vx::NewRecordHeader(st.ProgramDir);
    file.write(header.data(), qint64(header.size()));
    file.close();
    st.RecordSize = vx::ParseRecordHeader(header).recordSize;
    auto f = OpenRecordFile();
    ASSERT_TRUE(f && f->isOpen());
    vx::TakeNextSlot("LOPEZ, MIA", "5B");
    WriteCounters(*f);
    CreateRecord(*f);
    WriteCounters(*f);
    CloseRecordFile(*f);
}

// Whether `path` exists, waiting while the process runs.
bool appears(const QString& path, QProcess& process) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (process.state() != QProcess::Running || timer.elapsed() > 30000) return false;
        process.waitForFinished(50);
    }
    return true;
}

// The copied program with one student on record and the record location
// set, started as a school starts it.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        copyProgram(dirs.programDir());
        writeRecordWithStudent(dirs.programDir(), recordFile());
        QFile ini(dirs.settingsDir() + "Talorin.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Records]\r\nPath=" + dirs.recordDir().toLocal8Bit() + "\r\n");
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        vx::resetState();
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
        ASSERT_TRUE(appears(dirs.programDir() + "Game.ini", program)) << "the program did not get through its start";
        EXPECT_FALSE(program.waitForFinished(3000)) << "the program ended on its own, exit code " << program.exitCode();
    }

    // Asks the program to end from outside, as a shutdown does.
    void requestEnd() {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end when asked to";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed on its way out";
        EXPECT_EQ(program.exitCode(), 0);
    }

    // The student's record as the program left it.
    void loadStudent() {
        vx::resetState();
        auto& st = vx::state();
        st.ProgramDir = bytes(dirs.programDir());
        st.RecordDir = bytes(recordFile());
        st.RecordSize = vx::ParseRecordHeader(vxtest::readFile(recordFile()).toStdString()).recordSize;
        auto f = OpenRecordFile();
        ASSERT_TRUE(f && f->isOpen());
        LoadStudent(*f, 0);
        CloseRecordFile(*f);
    }
    bool holdFileSaved() const { return QFile::exists(dirs.recordDir() + "LOPEZ, MIA5B.HLD"); }

    vxtest::TestDirs dirs;  // XDG_CONFIG_HOME: its settings directory
    QProcess program;
};

TEST_F(Program, StartedForASlotSignsInRunsTheLessonAndSavesWhenAskedToEnd) {
    startAndLetItWait({"0"});
    requestEnd();
    loadStudent();
    const auto& st = vx::state();
    EXPECT_EQ(st.FieldText[vx::NameField], "LOPEZ, MIA");
    EXPECT_EQ(st.FieldValue[vx::RoundsField], 1) << "the sign-in was not counted and saved";
    EXPECT_NE(st.FieldValue[vx::ProgressField], 0) << "the lesson did not start";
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
    EXPECT_EQ(vx::state().FieldValue[vx::RoundsField], 1) << "the record was not saved";
    EXPECT_TRUE(holdFileSaved()) << "the hold file was not saved";
}

// The teacher left a comment and the student has work saved. While the
// comment shows, the record file is free for every other workstation and for
// the teacher's tool; ended then, the program leaves at once and touches
// neither the saved work nor the comment, which waits for the next sign-in.
TEST_F(Program, WhileTheTeachersCommentShowsTheRecordFileIsFreeAndEndingKeepsTheWork) {
    loadStudent();
    {
        auto& st = vx::state();
        auto f = OpenRecordFile();
        ASSERT_TRUE(f && f->isOpen());
        st.FieldText[vx::CommentField] = "Well done on your last paragraph.";
        st.FieldValue[vx::ProgressField] = 40;
        SaveStudent(*f, 0);
        CloseRecordFile(*f);
    }
    const QString hold = dirs.recordDir() + "LOPEZ, MIA5B.HLD";
    const QByteArray work = "pets.thm\r\nmy dog\r\nMy dog is the best pet.\r\nsoft fur\r\n1\r\n\r\n";
    {
        QFile f(hold);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(work);
    }
    startAndLetItWait({"0"});  // signed in, the comment window open
    vx::OpenResult writer = vx::openSharedFile(bytes(recordFile()), vx::FileAccess::Writer);
    EXPECT_EQ(writer.outcome, vx::OpenOutcome::Opened) << "the comment window holds the record file";
    writer.file.reset();
    ASSERT_NO_FATAL_FAILURE(requestEnd());
    EXPECT_EQ(vxtest::readFile(hold), work);
    loadStudent();
    EXPECT_EQ(vx::state().FieldText[vx::CommentField], "Well done on your last paragraph.");
    EXPECT_EQ(vx::state().FieldValue[vx::ProgressField], 40);
    EXPECT_EQ(vx::state().FieldValue[vx::RoundsField], 0);
}

TEST_F(Program, AskedToEndWhileTheSignInRefusesLeaves) {
    startAndLetItWait({"5"});  // no such slot: "No name selected"
    requestEnd();
    loadStudent();
    EXPECT_EQ(vx::state().FieldValue[vx::RoundsField], 0) << "nobody signed in, yet a sign-in was counted";
}

}  // namespace
