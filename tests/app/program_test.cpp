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
#include <QThread>

#include <csignal>

#include "app/state.h"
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

TEST(Program, StartedForASlotSignsInRunsTheLessonAndSavesWhenAskedToEnd) {
    vxtest::TestDirs dirs;  // XDG_CONFIG_HOME: its settings directory
    copyProgram(dirs.programDir());
    const QString recordFile = dirs.recordDir() + "Paragraph.TLN";
    writeRecordWithStudent(dirs.programDir(), recordFile);
    {
        QFile ini(dirs.settingsDir() + "Talorin.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Records]\r\nPath=" + dirs.recordDir().toLocal8Bit() + "\r\n");
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", dirs.settingsDir());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(dirs.programDir() + "vexum", {"0"});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    ASSERT_TRUE(appears(dirs.programDir() + "Game.ini", program)) << "the program did not get through its start";
    // The lesson waits for the student at its first box: the program must
    // not end by itself meanwhile.
    EXPECT_FALSE(program.waitForFinished(3000)) << "the program ended on its own, exit code " << program.exitCode();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end when asked to";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    vx::resetState();
    auto& st = vx::state();
    st.ProgramDir = bytes(dirs.programDir());
    st.RecordDir = bytes(recordFile);
    st.RecordSize = vx::ParseRecordHeader(vxtest::readFile(recordFile).toStdString()).recordSize;
    auto f = OpenRecordFile();
    ASSERT_TRUE(f && f->isOpen());
    LoadStudent(*f, 0);
    CloseRecordFile(*f);
    EXPECT_EQ(st.FieldText[vx::NameField], "LOPEZ, MIA");
    EXPECT_EQ(st.FieldValue[vx::RoundsField], 1) << "the sign-in was not counted and saved";
    EXPECT_NE(st.FieldValue[vx::ProgressField], 0) << "the lesson did not start";
    EXPECT_TRUE(QFile::exists(dirs.recordDir() + "LOPEZ, MIA5B.HLD")) << "no hold file for the unfinished lesson";
    vx::resetState();
}

}  // namespace
