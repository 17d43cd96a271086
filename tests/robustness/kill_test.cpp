// Writers killed at random moments, as when a classroom machine loses power:
// a hold file is always one whole version, old or new; a student record is
// always one whole version, never a mix; the next writer gets the file at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "platform/regular_file.h"
#include "robust_versions.h"
#include "support/record_files.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace {

// Starts a writer from `first`, lets it save for a random moment (after at
// least one save), kills it, and returns the newest version it reported saved.
int runAndKill(const QString& mode, const QString& path, int first, int* saves) {
    QProcess writer;
    writer.start(ROBUST_WRITER, {mode, path, QString::number(first)});
    EXPECT_TRUE(writer.waitForStarted(10000));
    int newest = first - 1;
    auto readSaved = [&] {
        while (writer.canReadLine()) {
            const QByteArray line = writer.readLine().trimmed();
            if (line.startsWith("saved ")) {
                newest = line.mid(6).toInt();
                ++*saves;
            }
        }
    };
    while (newest < first && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(10000);
        readSaved();
    }
    // A random moment inside the next saves.
    QThread::usleep(QRandomGenerator::global()->bounded(1000, 30000));
    writer.kill();
    writer.waitForFinished(10000);
    readSaved();
    return newest;
}

TEST(KilledWriters, HoldFileIsAlwaysOneWholeVersion) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "ANNE5B.HLD";
    int saves = 0;
    int first = 1;
    for (int round = 0; (saves < 1000 || round < 50) && round < 1000; ++round) {
        const int reported = runAndKill("hold", path, first, &saves);
        ASSERT_GE(reported, first);
        const QByteArray bytes = vxtest::readFile(path);
        // The version on disk is the one reported last or the one being
        // written when the kill came, and it is whole.
        bool whole = false;
        for (int v : {reported, reported + 1})
            whole = whole || bytes == vx::encodeHold(vxrobust::holdVersion(v));
        ASSERT_TRUE(whole) << "round " << round << ": torn hold file, " << bytes.size() << " bytes";
        first = reported + 2;
    }
    EXPECT_GE(saves, 1000);
}

TEST(KilledWriters, RecordIsNeverMixedAndTheLockComesBackAtOnce) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "Paragraph.TLN";
    vxtest::resetSession();
    ASSERT_GT(vxtest::writeRecordFile(vxtest::session(), vx::pathBytes(path), vx::pathBytes(dirs.programDir()),
                                      {{"ANNE", "5B"}}), 0);
    const int size = vxtest::session().records.recordSize;
    const int commentAt = vx::FieldOffset(vx::CommentField);
    const int commentWidth = vx::FieldTable[vx::CommentField].Width;
    int saves = 0;
    int first = 1;
    for (int round = 0; (saves < 1000 || round < 50) && round < 1000; ++round) {
        const int reported = runAndKill("record", path, first, &saves);
        ASSERT_GE(reported, first);

        // The next writer is let in at once: a killed holder keeps no lock.
        vx::OpenResult next = vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer);
        ASSERT_EQ(next.outcome, vx::OpenOutcome::Opened) << next.error;
        next.file.reset();

        const QByteArray record = vxtest::readFile(path).mid(2 * size, size);
        ASSERT_EQ(record.size(), size);
        const QByteArray comment = record.mid(commentAt, commentWidth);
        qint32 progress = 0;
        std::memcpy(&progress, record.constData() + vx::FieldOffset(vx::ProgressField), 4);
        ASSERT_TRUE(progress == reported || progress == reported + 1) << "round " << round << ": " << progress;
        EXPECT_EQ(comment, QByteArray(commentWidth, char('a' + progress % 26)))
            << "round " << round << ": the record mixes two versions";
        first = reported + 2;
    }
    EXPECT_GE(saves, 1000);
}

}  // namespace
