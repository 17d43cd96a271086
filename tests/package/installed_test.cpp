// The program as a lab installs it: from the unpacked package, its folder
// read-only, the record location given by the workstation's system settings
// file. Started for a student by slot number it signs the student in and
// starts the lesson; asked to end it saves; started again it resumes. It
// writes nothing but the record folder's files.
//
// VEXUM_INSTALL_ROOT names the root the package was unpacked into.
// VEXUM_INSTALL_RECORDS, when set, is the record folder that a lab's package
// names itself, in its /etc/xdg/Talorin.ini.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <map>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "support/programrun.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "ui/session/session.h"

namespace {

// Every file under `dir` (its path from `dir`) with its size and time, so
// that a new, grown or rewritten file shows.
std::map<QString, QString> snapshot(const QString& dir) {
    std::map<QString, QString> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        files[QDir(dir).relativeFilePath(f.filePath())] =
            QString::number(f.size()) + " " + f.lastModified().toString(Qt::ISODateWithMs);
    }
    return files;
}

std::vector<QString> names(const std::map<QString, QString>& files) {
    std::vector<QString> out;
    for (const auto& [name, info] : files) out.push_back(name);
    return out;
}

class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        root = qEnvironmentVariable("VEXUM_INSTALL_ROOT");
        if (root.isEmpty()) GTEST_SKIP() << "VEXUM_INSTALL_ROOT is not set: tests/package/run sets it";
        programDir = root + "/usr/lib/vexum/";
        ASSERT_TRUE(QFileInfo(root + "/usr/bin/vexum").isExecutable());
        ASSERT_FALSE(QFileInfo(programDir).isWritable()) << "run this as a user who cannot write the program folder";
        QDir().mkpath(home());
        records = qEnvironmentVariable("VEXUM_INSTALL_RECORDS");
        if (records.isEmpty()) {
            records = dirs.recordDir();
            systemDir = dirs.systemSettingsDir();
            vxtest::writeRecordLocation(systemDir + "Talorin.ini", records);
        } else {
            if (!records.endsWith('/')) records += '/';
            systemDir = root + "/etc/xdg/";
        }
        vxtest::writeRecordWithStudent(programDir, recordFile());
    }
    void TearDown() override {
        vxtest::stopIfRunning(program);
        vxtest::resetSession();
    }
    QString home() const { return dirs.settingsDir() + "../home/"; }
    QString recordFile() const { return records + "Paragraph.TLN"; }

    // Starts the installed command for slot 0 and lets it reach the lesson,
    // then asks it to end.
    void runForTheStudent() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home());
        env.insert("XDG_CONFIG_HOME", dirs.settingsDir());
        env.insert("XDG_CONFIG_DIRS", systemDir);
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(root + "/usr/bin/vexum", {"0"});
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
        EXPECT_FALSE(program.waitForFinished(5000)) << "the program ended on its own, exit code " << program.exitCode();
        vxtest::requestEnd(program);
    }

    vxtest::TestDirs dirs;
    QString root, programDir;
    QString records, systemDir;  // the record folder, the system settings folder naming it
    QProcess program;
};

TEST_F(InstalledProgram, SignsInRunsTheLessonSavesAndResumesWritingOnlyRecords) {
    const auto programBefore = snapshot(root);
    const QString holdFile =
        QFile::decodeName(vx::holdFilePath(QFile::encodeName(recordFile()).toStdString(), "LOPEZ, MIA", "5B").c_str());

    runForTheStudent();
    vxtest::loadFirstStudent(programDir, recordFile());
    EXPECT_EQ(vxtest::session().records.record().rounds, 1) << "the sign-in was not counted and saved";
    const int progress = vxtest::session().records.record().progress;
    EXPECT_NE(progress, 0) << "the lesson did not start";
    EXPECT_TRUE(QFile::exists(holdFile)) << "no hold file for the unfinished lesson";

    runForTheStudent();  // the resume question answers itself
    vxtest::loadFirstStudent(programDir, recordFile());
    EXPECT_EQ(vxtest::session().records.record().rounds, 2);
    EXPECT_EQ(vxtest::session().records.record().progress, progress) << "the lesson did not resume where it stopped";

    EXPECT_EQ(snapshot(root), programBefore) << "the installed files changed";
    // The hold file, the record file and the lock file beside it that keeps
    // a signed-in student off other workstations.
    EXPECT_EQ(names(snapshot(records)),
              (std::vector<QString>{QFileInfo(holdFile).fileName(), "Paragraph.LCK", "Paragraph.TLN"}));
    EXPECT_EQ(names(snapshot(home())), std::vector<QString>{}) << "the program wrote into the home folder";
    EXPECT_EQ(names(snapshot(dirs.settingsDir())), std::vector<QString>{})
        << "the system's record location was copied into the user's settings";
}

}  // namespace
