#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "layout.h"
#include "support/testdirs.h"

namespace {

struct Saved {
    layout::Student student;
    int process = -1;
};

// Eight workstations add students and save them again, each through its own
// openings of one record file, while a teacher's reader lists it; afterwards
// every record any of them reported saved is in the file, whole.
TEST(SharedRecordFile, EightWritersAndAReaderLoseNothing) {
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "UNIT1.TLN";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(layout::header("/p/")));
    }
    const int writers = 8;
    const QString seconds = "3";
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int id = 0; id < writers; ++id) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->start(QStringLiteral(RECORDS_HELPER), {"add", path, seconds, QString::number(id)});
    }
    QProcess reader;
    reader.start(QStringLiteral(RECORDS_HELPER), {"list", path, seconds});

    // Slot -> the last record reported for it. Each slot belongs to one
    // process (no slot is reused below 1000 students), so the last line of
    // that process names what the file must hold.
    std::map<int, Saved> last;
    std::map<int, int> created;  // slot -> process that took it
    int added = 0;
    for (int id = 0; id < writers; ++id) {
        QProcess& p = *procs[size_t(id)];
        ASSERT_TRUE(p.waitForFinished(60000)) << "writer " << id;
        EXPECT_EQ(p.exitCode(), 0) << "writer " << id << ": " << p.readAllStandardError().toStdString();
        std::istringstream out(p.readAllStandardOutput().toStdString());
        std::string line;
        std::set<int> mine;
        while (std::getline(out, line)) {
            std::istringstream in(line);
            std::string word, rest;
            int slot = -1;
            in >> word >> slot;
            std::getline(in >> std::ws, rest);
            ASSERT_EQ(word, "saved") << line;
            std::vector<std::string> f;
            std::istringstream parts(rest);
            for (std::string part; std::getline(parts, part, '|');) f.push_back(part);
            ASSERT_EQ(f.size(), 5u) << line;
            layout::Student s{f[0], f[1], "", std::stoi(f[3]), 0, std::stoi(f[2]), 0, f[4], ""};
            if (!mine.count(slot)) {
                mine.insert(slot);
                ++added;
                EXPECT_EQ(created.count(slot), 0u) << "slot " << slot << " taken twice";
                created[slot] = id;
            }
            EXPECT_EQ(created[slot], id) << "slot " << slot << " saved by a process that did not take it";
            last[slot] = Saved{s, id};
        }
    }
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_GT(reader.readAllStandardOutput().trimmed().toInt(), 0);

    ASSERT_GE(added, writers) << "every writer added at least one student";
    ASSERT_LT(added, 1000);
    const std::string file = vxtest::readFile(path).toStdString();
    ASSERT_EQ(file.size(), size_t(2 + added) * 826);
    EXPECT_EQ(file.substr(826, 826), layout::counter(std::to_string(added) + "," + std::to_string(added)));
    for (int slot = 0; slot < added; ++slot) {
        ASSERT_TRUE(last.count(slot)) << "slot " << slot << " was never reported";
        EXPECT_EQ(file.substr(size_t(slot + 2) * 826, 826), layout::record(last[slot].student))
            << "slot " << slot << " of writer " << last[slot].process;
    }
}

}  // namespace
