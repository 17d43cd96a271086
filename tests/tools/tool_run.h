#pragma once
// Runs the built vexum-records as a process of its own, the way a teacher
// does, while this test's event loop keeps running (so a timer can release a
// hold that the tool waits for).
#include <QProcess>
#include <QStringList>
#include <string>

#include "platform/wait.h"

namespace vxtest {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(RECORDS_TOOL), args);
    vx::waitWhile([&] { return p.state() != QProcess::NotRunning; });
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

}  // namespace vxtest
