// Sixteen workstations sharing one record file for half a minute, each signing
// students in (new and known), saving their progress and writing their hold
// files, while a reader lists the file: nothing is lost, torn or duplicated.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/state.h"
#include "platform/filelock.h"
#include "records/recfile.h"
#include "robust_versions.h"
#include "script/hold.h"
#include "support/testdirs.h"

namespace {

constexpr int Workstations = 16;
constexpr int Seconds = 30;

TEST(ManyWorkstations, NoRecordIsLostTornOrDuplicated) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "Paragraph.TLN";
    const int recordSize = vxrobust::createRecordFile(path, dirs.programDir().toStdString(), false);
    ASSERT_GT(recordSize, 0);

    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < Workstations; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(ROBUST_WORKSTATION, {path, QString::number(Seconds), QString::number(i)});
        ASSERT_TRUE(p->waitForStarted(10000));
        stations.push_back(std::move(p));
    }
    QProcess reader;
    reader.start(RECORDS_TOOL, {"list", path});
    int listings = 0;
    // The teacher's list keeps being taken while the workstations write.
    auto anyRunning = [&] {
        for (auto& p : stations)
            if (p->state() == QProcess::Running) return true;
        return false;
    };
    while (anyRunning()) {
        QProcess list;
        list.start(RECORDS_TOOL, {"list", path});
        ASSERT_TRUE(list.waitForFinished(20000));
        EXPECT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
        ++listings;
        for (auto& p : stations)
            if (p->state() == QProcess::Running) {
                p->waitForFinished(100);
                break;
            }
    }
    reader.waitForFinished(20000);

    std::map<int, std::string> owner;       // slot -> "NAME|CLASS"
    std::map<int, int> progress;            // slot -> last progress saved
    std::map<std::string, int> holdVersion; // hold path -> last version written
    int saves = 0;
    for (auto& p : stations) {
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w[0] == "student") {
                const int slot = w[1].toInt();
                ASSERT_EQ(owner.count(slot), 0u) << "slot " << slot << " was given twice";
                owner[slot] = line.mid(line.indexOf(' ', 8) + 1).toStdString();
            } else if (w[0] == "saved") {
                progress[w[1].toInt()] = w[2].toInt();
                ++saves;
            } else if (w[0] == "hold") {
                holdVersion[line.mid(line.indexOf(' ', 5) + 1).toStdString()] = w[1].toInt();
            }
        }
    }
    std::printf("%d students, %d saves, %zu hold files, %d listings\n", int(owner.size()), saves,
                holdVersion.size(), listings);
    EXPECT_GT(saves, Workstations * 5);
    EXPECT_GT(listings, 1);

    const QByteArray file = vxtest::readFile(path);
    // The counter record: every slot given, in order from 0.
    const QByteArray counters = file.mid(recordSize, recordSize);
    const int n = int(owner.size());
    EXPECT_EQ(counters.left(counters.indexOf('\0')), QByteArray::number(n) + "," + QByteArray::number(n));
    std::set<std::string> seen;
    for (const auto& [slot, who] : owner) {
        ASSERT_LT(slot, n);
        const QByteArray rec = file.mid((2 + slot) * recordSize, recordSize);
        ASSERT_EQ(rec.size(), recordSize);
        // Text fields are padded with blanks to their width.
        auto text = [&](int field) {
            return rec.mid(vx::FieldOffset(field), vx::FieldTable[field].Width).trimmed().toStdString();
        };
        const std::string name = text(vx::NameField);
        const std::string classCode = text(vx::ClassCodeField);
        EXPECT_EQ(name + "|" + classCode, who) << "slot " << slot;
        EXPECT_TRUE(seen.insert(who).second) << who << " is in two slots";
        qint32 saved = 0;
        std::memcpy(&saved, rec.constData() + vx::FieldOffset(vx::ProgressField), 4);
        EXPECT_EQ(saved, progress[slot]) << "slot " << slot << " lost a save";
    }
    for (const auto& [hold, version] : holdVersion)
        EXPECT_EQ(vxtest::readFile(QString::fromStdString(hold)), vx::encodeHold(vxrobust::holdVersion(version)))
            << hold;
}

}  // namespace
