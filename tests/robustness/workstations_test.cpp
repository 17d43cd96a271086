// A classroom on one record file: workstations signing students in (new and
// known, some with a teacher's comment waiting), saving their hold files and
// records, some of them killed at random moments and started again, while
// the teacher lists the file and sends comments. Nothing is lost, torn or
// duplicated, no hold file is lost or shared, and the waits for the file are
// counted.
//
// The ctest run is short; VEXUM_WORKSTATIONS and VEXUM_WORKSTATION_SECONDS
// give the long form (30 and 60 for the figures of a whole class).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "platform/regular_file.h"
#include "robust_versions.h"
#include "support/record_files.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "ui/session/session.h"

namespace {

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// What one workstation process said it did, and what it was doing when it
// was killed.
struct Station {
    std::unique_ptr<QProcess> process;
    // Where it writes what it does: a file, not a pipe, so that no
    // workstation ever stops on a full pipe, perhaps holding the record
    // file, and leaves the whole class waiting on it.
    QString said;
    bool killed = false;
};

struct Report {
    std::map<int, std::string> owner;             // slot -> "NAME|CLASS", confirmed
    std::set<std::string> unconfirmedCreations;   // killed while taking a slot
    std::map<int, int> progress;                  // slot -> last progress confirmed
    std::map<int, int> pendingProgress;           // slot -> progress being saved when killed
    std::map<std::string, int> holdVersion;       // path -> last version confirmed
    std::map<std::string, int> pendingHold;       // path -> version being written when killed
    std::map<std::string, std::set<int>> holdSlots;  // path -> the students that wrote it
    std::vector<int> waits;                       // milliseconds, 100 or more
    int saves = 0;
    int commentsTaken = 0;
    int slotGivenTwice = 0;
};

void read(Station& s, Report& r) {
    std::string creating;
    std::map<int, int> saving;
    std::map<std::string, int> holding;
    for (const QByteArray& raw : vxtest::readFile(s.said).split('\n')) {
        const QList<QByteArray> w = raw.split(' ');
        // What follows the first `n` words (names and paths hold blanks).
        auto after = [&raw](int n) {
            int at = -1;
            for (int i = 0; i < n && (at = raw.indexOf(' ', at + 1)) >= 0;) ++i;
            return raw.mid(at + 1).toStdString();
        };
        const std::string rest = after(1);
        if (w[0] == "creating") {
            creating = rest;
        } else if (w[0] == "student") {
            const int slot = w[1].toInt();
            if (r.owner.count(slot)) ++r.slotGivenTwice;
            r.owner[slot] = after(2);
            creating.clear();
        } else if (w[0] == "saving") {
            saving[w[1].toInt()] = w[2].toInt();
        } else if (w[0] == "saved") {
            r.progress[w[1].toInt()] = w[2].toInt();
            saving.erase(w[1].toInt());
            ++r.saves;
        } else if (w[0] == "holding" || w[0] == "hold") {
            const std::string path = after(3);
            r.holdSlots[path].insert(w[2].toInt());
            if (w[0] == "holding") {
                holding[path] = w[1].toInt();
            } else {
                r.holdVersion[path] = w[1].toInt();
                holding.erase(path);
            }
        } else if (w[0] == "comment") {
            ++r.commentsTaken;
        } else if (w[0] == "wait") {
            r.waits.push_back(w[1].toInt());
        }
    }
    if (!s.killed) return;
    if (!creating.empty()) r.unconfirmedCreations.insert(creating);
    for (const auto& [slot, p] : saving) r.pendingProgress[slot] = p;
    for (const auto& [path, v] : holding) r.pendingHold[path] = v;
}

TEST(ManyWorkstations, NoRecordOrHoldFileIsLostTornDuplicatedOrShared) {
    const int workstations = setting("VEXUM_WORKSTATIONS", 16);
    const int seconds = setting("VEXUM_WORKSTATION_SECONDS", 25);
    vxtest::TestDirs dirs;
    const QString path = dirs.recordDir() + "Paragraph.TLN";
    vxtest::resetSession();
    const int recordSize = vxtest::writeRecordFile(vxtest::session(), vx::pathBytes(path), vx::pathBytes(dirs.programDir()), {});
    ASSERT_GT(recordSize, 0);

    std::vector<Station> stations;
    int nextId = 0;
    auto start = [&](int secondsLeft) {
        Station s;
        s.process = std::make_unique<QProcess>();
        s.said = dirs.programDir() + QString("station%1.out").arg(nextId);
        s.process->setStandardOutputFile(s.said);
        s.process->start(ROBUST_WORKSTATION, {path, QString::number(std::max(1, secondsLeft)), QString::number(nextId++)});
        EXPECT_TRUE(s.process->waitForStarted(10000));
        stations.push_back(std::move(s));
    };
    for (int i = 0; i < workstations; ++i) start(seconds);

    QElapsedTimer clock;
    clock.start();
    auto* random = QRandomGenerator::global();
    qint64 nextKill = random->bounded(1000, 3000);
    int listings = 0, comments = 0, kills = 0;
    auto anyRunning = [&] {
        for (auto& s : stations)
            if (s.process->state() == QProcess::Running) return true;
        return false;
    };
    while (anyRunning()) {
        // The teacher: the list, and now and then a comment for a student
        // who may be signing in or in a lesson at that moment.
        QProcess list;
        list.start(RECORDS_TOOL, {"list", path});
        ASSERT_TRUE(list.waitForFinished(20000));
        EXPECT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
        ++listings;
        if (listings % 3 == 0) {
            QProcess comment;
            const int slot = random->bounded(0, 20);
            comment.start(RECORDS_TOOL, {"comment", path, QString::number(slot), "note " + QString::number(listings)});
            ASSERT_TRUE(comment.waitForFinished(40000));
            const QByteArray err = comment.readAllStandardError();
            // A slot nobody has yet is refused; a busy file must not be.
            EXPECT_TRUE(comment.exitCode() == 0 || err.contains("out of range")) << err.toStdString();
            if (comment.exitCode() == 0) ++comments;
        }
        // A workstation switched off in the middle of whatever it does, and
        // another one started in its place.
        const int left = seconds - int(clock.elapsed() / 1000);
        if (clock.elapsed() >= nextKill && left > 2) {
            std::vector<Station*> running;
            for (auto& s : stations)
                if (s.process->state() == QProcess::Running) running.push_back(&s);
            if (!running.empty()) {
                Station* victim = running[size_t(random->bounded(int(running.size())))];
                victim->process->kill();
                victim->process->waitForFinished(10000);
                victim->killed = true;
                ++kills;
                start(left);
            }
            nextKill = clock.elapsed() + random->bounded(1000, 3000);
        }
        for (auto& s : stations)
            if (s.process->state() == QProcess::Running) {
                s.process->waitForFinished(50);
                break;
            }
    }

    Report r;
    for (auto& s : stations) {
        if (!s.killed) {
            ASSERT_EQ(s.process->exitStatus(), QProcess::NormalExit);
            ASSERT_EQ(s.process->exitCode(), 0) << s.process->readAllStandardError().toStdString();
        }
        read(s, r);
    }

    const QByteArray file = vxtest::readFile(path);
    const QByteArray counters = file.mid(recordSize, recordSize);
    const QList<QByteArray> nc = counters.left(counters.indexOf('\0')).split(',');
    ASSERT_EQ(nc.size(), 2);
    const int n = nc[1].toInt();
    ASSERT_LT(n, vx::MaxStudents) << "the run gave out every slot; the checks below assume none was reused";
    EXPECT_EQ(nc[0].toInt(), n);

    int lost = 0, torn = 0, duplicated = r.slotGivenTwice, unreported = 0;
    std::set<std::string> seen;
    for (int slot = 0; slot < n; ++slot) {
        const QByteArray rec = file.mid((2 + slot) * recordSize, recordSize);
        if (rec.size() != recordSize) {
            ++lost;
            continue;
        }
        const std::string who = vx::RecordText(rec.toStdString(), vx::NameField) + "|" +
                                vx::RecordText(rec.toStdString(), vx::ClassCodeField);
        if (!seen.insert(who).second) {
            ADD_FAILURE() << who << " is in two slots";
            ++duplicated;
        }
        const auto owned = r.owner.find(slot);
        if (owned == r.owner.end()) {
            // Made by a workstation killed before it could say so.
            if (r.unconfirmedCreations.count(who)) ++unreported;
            else {
                ADD_FAILURE() << "slot " << slot << " holds " << who << ", which nobody made";
                ++torn;
            }
            continue;
        }
        if (who != owned->second) {
            ADD_FAILURE() << "slot " << slot << " holds " << who << " instead of " << owned->second;
            ++torn;
            continue;
        }
        const qint32 saved = vx::RecordNumber(rec.toStdString(), vx::ProgressField);
        const int confirmed = r.progress.count(slot) ? r.progress[slot] : 0;
        const bool pending = r.pendingProgress.count(slot) && r.pendingProgress[slot] == saved;
        if (saved < confirmed) {
            ADD_FAILURE() << "slot " << slot << " lost a save: " << saved << " of " << confirmed;
            ++lost;
        } else if (saved != confirmed && !pending) {
            ADD_FAILURE() << "slot " << slot << " holds progress " << saved << ", which was never saved";
            ++torn;
        }
        const std::string comment = vx::RecordText(rec.toStdString(), vx::CommentField);
        if (!comment.empty() && comment.rfind("note ", 0) != 0) {
            ADD_FAILURE() << "slot " << slot << " holds the comment " << comment;
            ++torn;
        }
    }
    for (const auto& [slot, who] : r.owner)
        if (slot >= n) {
            ADD_FAILURE() << who << " in slot " << slot << " is past the student count " << n;
            ++lost;
        }

    int holdsLost = 0, holdsShared = 0;
    for (const auto& [hold, writers] : r.holdSlots)
        if (writers.size() > 1) {
            ADD_FAILURE() << hold << " is the hold file of " << writers.size() << " students";
            ++holdsShared;
        }
    for (const auto& [hold, version] : r.holdVersion) {
        const QByteArray bytes = vxtest::readFile(QString::fromStdString(hold));
        const bool whole = bytes == vx::encodeHold(vxrobust::holdVersion(version)) ||
                           (r.pendingHold.count(hold) && bytes == vx::encodeHold(vxrobust::holdVersion(r.pendingHold[hold])));
        if (!whole) {
            ADD_FAILURE() << hold << ": " << bytes.size() << " bytes, not version " << version;
            ++holdsLost;
        }
    }

    const int longWaits = int(std::count_if(r.waits.begin(), r.waits.end(), [](int ms) { return ms > 2000; }));
    const int longest = r.waits.empty() ? 0 : *std::max_element(r.waits.begin(), r.waits.end());
    std::printf("%d workstations for %d s, %d killed and started again: %d students (%d made by a workstation "
                "killed before it said so), %d saves, %zu hold files, %d listings, %d comments sent, %d sign-ins "
                "with a comment waiting\n"
                "records lost %d, torn %d, duplicated %d; hold files lost %d, shared %d; "
                "openings that waited 100 ms or more %zu, over 2 s %d, longest %d ms\n",
                workstations, seconds, kills, n, unreported, r.saves, r.holdVersion.size(), listings, comments,
                r.commentsTaken, lost, torn, duplicated, holdsLost, holdsShared, r.waits.size(), longWaits, longest);
    EXPECT_GT(r.saves, workstations * 5);
    EXPECT_GT(listings, 1);
    EXPECT_GT(kills, 0);
    EXPECT_EQ(lost + torn + duplicated + holdsLost + holdsShared, 0);
}

}  // namespace
