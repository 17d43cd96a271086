/*
 * Checks that vx::saveFileWhole either puts the new contents in place or leaves the previous file
 * untouched and reports why. Faults come from an injector that is set just before the save meant
 * to fail and cleared straight after it, so the saves before and after run against the real disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/save_file.h"
#include "support/testdirs.h"

namespace {

TEST(SaveFileWhole, WritesAndReplaces) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "a.txt";
    std::string error;
    ASSERT_TRUE(vx::saveFileWhole(path, "first", error)) << error;
    ASSERT_TRUE(vx::saveFileWhole(path, "second", error)) << error;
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
            std::string error;
            ASSERT_TRUE(vx::saveFileWhole(path, "old contents", error)) << error;
            // Returns err for the step under test and 0, meaning no fault, for the others. It
            // holds step and err by reference, so it must be cleared before this pass of the loop
            // ends.
            vx::setWriteFaultInjector([&](vx::WriteStep s, const QString&) { return s == step ? err : 0; });
            EXPECT_FALSE(vx::saveFileWhole(path, "new contents that never land", error));
            vx::setWriteFaultInjector(nullptr);
            EXPECT_EQ(error, "Unable to write to " + path.toStdString() + ": " + std::strerror(err));
            EXPECT_EQ(vxtest::readFile(path), QByteArray("old contents"));
            // No temporary file is left behind.
            EXPECT_EQ(QDir(dirs.recordDir()).entryList(QDir::Files).size(), 1);
            EXPECT_TRUE(vx::saveFileWhole(path, "next", error)) << error;
            EXPECT_EQ(vxtest::readFile(path), QByteArray("next"));
            ++tried;
        }
    }
    // Three steps times three errors; a shortened table would show here.
    EXPECT_EQ(tried, 9);
}

TEST(SaveFileWhole, AnUnwritableDirectoryGivesTheMessage) {
    std::string error;
    EXPECT_FALSE(vx::saveFileWhole(std::string("/nonexistent-dir/x.ini"), "x", error));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("Unable to write to /nonexistent-dir/x.ini", 0), 0u) << error;
}

}  // namespace
