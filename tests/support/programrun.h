#pragma once
// The program as a process, started as a school starts it: a record file
// with one student, the student's record read back afterwards, and the
// program asked to end from outside as a shutdown does.
#include <QProcess>
#include <QString>

namespace vxtest {

// The record file a teacher's first start would have made for this program
// directory, with "LOPEZ, MIA" of class "5B" in slot 0.
void writeRecordWithStudent(const QString& programDir, const QString& recordFile);
// A Talorin.ini at `iniPath` that keeps the records in `recordDir`.
void writeRecordLocation(const QString& iniPath, const QString& recordDir);
// Loads slot 0 of the record file into the program state.
void loadFirstStudent(const QString& programDir, const QString& recordFile);
// Whether `path` exists, waiting while the process runs (up to 30 s).
bool appears(const QString& path, QProcess& process);
// Sends SIGTERM and checks that the program ends normally with exit code 0.
void requestEnd(QProcess& program);
// Kills a program a failed test left running.
void stopIfRunning(QProcess& program);

}  // namespace vxtest
