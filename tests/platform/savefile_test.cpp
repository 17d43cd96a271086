#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "core/error.h"
#include "platform/save_file.h"
#include "support/testdirs.h"

namespace {

TEST(SaveFileWhole, WritesAndReplaces) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "a.txt";
    vx::saveFileWhole(path, "first");
    vx::saveFileWhole(path, "second");
    EXPECT_EQ(vxtest::readFile(path), QByteArray("second"));
}

TEST(SaveFileWhole, AFaultAtAnyStepLeavesThePreviousFileWhole) {
    const vx::WriteStep steps[] = {vx::WriteStep::Open, vx::WriteStep::Write, vx::WriteStep::Commit};
    const int errors[] = {ENOSPC, EIO, EACCES};
    int tried = 0;
    for (vx::WriteStep step : steps) {
        for (int err : errors) {
            vxtest::TestDirs dirs;
            const QString path = dirs.recordDir() + "hold.HLD";
            vx::saveFileWhole(path, "old contents");
            vx::setWriteFaultInjector([&](vx::WriteStep s, const QString&) { return s == step ? err : 0; });
            EXPECT_THROW(vx::saveFileWhole(path, "new contents that never land"), vx::VxError);
            vx::setWriteFaultInjector(nullptr);
            EXPECT_EQ(vxtest::readFile(path), QByteArray("old contents"));
            // No temporary file is left behind.
            EXPECT_EQ(QDir(dirs.recordDir()).entryList(QDir::Files).size(), 1);
            vx::saveFileWhole(path, "next");
            EXPECT_EQ(vxtest::readFile(path), QByteArray("next"));
            ++tried;
        }
    }
    EXPECT_EQ(tried, 9);
}

TEST(SaveFileWhole, AnUnwritableDirectoryGivesTheMessage) {
    try {
        vx::saveFileWhole(std::string("/nonexistent-dir/x.ini"), "x");
        FAIL() << "no error";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unable to write to /nonexistent-dir/x.ini", 0), 0u) << e.what();
    }
}

}  // namespace
