/*
 * Prepares the files a program run starts from, reads back the record it leaves, and controls its
 * end. The writer and the reader each reset the test session first, so a load shows what the file
 * holds and not what memory still held. The process helpers rely on QProcess's blocking waits, so
 * they need no running event loop.
 */
#include "support/programrun.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <csignal>

#include "core/record_file.h"
#include "support/record_files.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace vxtest {

namespace {
std::string bytes(const QString& s) { return s.toLocal8Bit().toStdString(); }
}  // namespace

void writeRecordWithStudent(const QString& programDir, const QString& recordFile) {
    vxtest::resetSession();
    auto& st = vxtest::session();
    st.settings.ProgramDir = bytes(programDir);
    ASSERT_GT(writeRecordFile(st, bytes(recordFile), st.settings.ProgramDir, {{"LOPEZ, MIA", "5B"}}), 0);
}

void writeRecordLocation(const QString& iniPath, const QString& recordDir) {
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly)) << iniPath.toStdString();
    ini.write("[Records]\r\nPath=" + recordDir.toLocal8Bit() + "\r\n");
}

void loadFirstStudent(const QString& programDir, const QString& recordFile) {
    vxtest::resetSession();
    auto& st = vxtest::session();
    st.settings.ProgramDir = bytes(programDir);
    st.settings.RecordDir = bytes(recordFile);
    // The reset dropped the record size, so it is taken from the file's own header before the
    // store opens the file.
    st.records.recordSize = vx::ParseRecordHeader(readFile(recordFile).toStdString()).recordSize;
    auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
    ASSERT_TRUE(f && f->isOpen());
    // The record as stored, the comment waiting in it included.
    const std::string comment = st.records.loadStudent(*f, 0);
    st.records.record().comment = comment;
    CloseRecordFile(*f);
}

bool appears(const QString& path, QProcess& process) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        // The path is checked before the state, so a file written just before the process ended
        // still counts.
        if (process.state() != QProcess::Running || timer.elapsed() > 30000) return false;
        // Serves as the pause between two looks, and lets QProcess notice an end; without it
        // state() would stay at Running.
        process.waitForFinished(50);
    }
    return true;
}

void requestEnd(QProcess& program) {
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end when asked to";
    // A process that SIGTERM itself kills is reported as CrashExit, so this passes when the
    // program handles the signal and exits by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed on its way out";
    EXPECT_EQ(program.exitCode(), 0);
}

void stopIfRunning(QProcess& program) {
    if (program.state() == QProcess::NotRunning) return;
    program.kill();
    program.waitForFinished(10000);
}

}  // namespace vxtest
