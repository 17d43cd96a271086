// A second workstation for the record file tests, run as its own process:
//
//   records_helper try  FILE writer|sole|reader [classic]
//       exit 0 when the open succeeds, 3 when it is refused, 4 when it fails
//   records_helper add  FILE SECONDS ID
//       adds students (and saves earlier ones again) through the record file
//       for SECONDS; one line per saved record on stdout:
//       "saved SLOT NAME|CLASS|PROGRESS|DAY|HOLD"
//   records_helper byte FILE INDEX
//       exit 0 when byte INDEX of the lock file FILE can be held, 3 when
//       another process holds it, 4 when no lock can be had
//   records_helper list FILE SECONDS
//       lists the file as a plain reader until SECONDS are over; prints the
//       number of listings
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/record_file.h"
#include "platform/file_lock.h"
#include "support/record_files.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace {

int tryOpen(const std::string& path, const std::string& mode, bool classic) {
    if (classic) vx::os::setLockKind(vx::os::LockKind::ClassicOnly);
    vx::FileAccess access = mode == "writer" ? vx::FileAccess::Writer
                            : mode == "sole" ? vx::FileAccess::Sole
                                             : vx::FileAccess::Reader;
    vx::OpenResult r = vx::systemStorage().openShared(path, access);
    switch (r.outcome) {
    case vx::OpenOutcome::Opened: return 0;
    case vx::OpenOutcome::Refused: return 3;
    case vx::OpenOutcome::Failed: return 4;
    }
    return 4;
}

bool useFile(vx::Session& st, const std::string& path) {
    vx::OpenResult r = vx::systemStorage().openShared(path, vx::FileAccess::Reader);
    if (r.outcome != vx::OpenOutcome::Opened) return false;
    vx::RecordHeader h = vx::ReadRecordHeader(*r.file);
    if (!h.valid) return false;
    st.settings.RecordDir = path;
    st.records.recordSize = h.recordSize;
    return true;
}

void report(const vx::Session& st, int slot) {
    std::printf("saved %d %s|%s|%d|%d|%s\n", slot, st.records.record().name.c_str(),
                st.records.record().classCode.c_str(), st.records.record().progress,
                st.records.record().lastPlayed, st.records.record().holdFile.c_str());
    std::fflush(stdout);
}

int addStudents(const std::string& path, int seconds, int id) {
    vx::Session st;
    if (!useFile(st, path)) return 2;
    // Eight of these stay below the slot count, so no slot is reused and
    // every saved record must still be there at the end.
    const int most = 110;
    QElapsedTimer clock;
    clock.start();
    std::vector<int> mine;
    for (int k = 0; k < most && clock.elapsed() < seconds * 1000; ++k) {
        auto f = st.records.open(vx::systemStorage(), st.settings.RecordDir);
        vxtest::addStudent(st, *f, "P" + std::to_string(id) + " N" + std::to_string(k), "C" + std::to_string(id));
        st.records.record().progress = k;
        st.records.record().holdFile = path + st.records.record().name + ".HLD";
        st.records.saveStudent(*f);
        report(st, st.records.student());
        mine.push_back(st.records.student());
        // And a later lesson of an earlier student of this process.
        const int again = mine[size_t(k * 7) % mine.size()];
        st.records.loadStudent(*f, again);
        st.records.record().progress += 1000;
        st.records.saveStudent(*f);
        report(st, again);
        CloseRecordFile(*f);
        QThread::msleep(5);  // let the others in between
    }
    return 0;
}

int listStudents(const std::string& path, int seconds) {
    QElapsedTimer clock;
    clock.start();
    int listings = 0;
    std::string data;
    while (clock.elapsed() < seconds * 1000) {
        vx::OpenResult r = vx::systemStorage().openShared(path, vx::FileAccess::Reader);
        if (r.outcome != vx::OpenOutcome::Opened) return 5;
        vx::RecordHeader h = vx::ReadRecordHeader(*r.file);
        if (!h.valid) return 6;
        qint64 size = r.file->size();
        data.assign(static_cast<size_t>(size), '\0');
        if (r.file->readAt(0, &data[0], size) < 0) return 7;
        ++listings;
        QThread::msleep(10);
    }
    std::printf("%d\n", listings);
    return listings > 0 ? 0 : 8;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() >= 3 && a[0] == "try") return tryOpen(a[1], a[2], a.size() > 3 && a[3] == "classic");
        if (a.size() == 4 && a[0] == "add") return addStudents(a[1], std::stoi(a[2]), std::stoi(a[3]));
        if (a.size() == 3 && a[0] == "list") return listStudents(a[1], std::stoi(a[2]));
        if (a.size() == 3 && a[0] == "byte") {
            const vx::ByteLockResult r = vx::systemStorage().lockByte(a[1], std::stoll(a[2]));
            return r.outcome == vx::ByteLockOutcome::Locked ? 0 : r.outcome == vx::ByteLockOutcome::HeldElsewhere ? 3 : 4;
        }
    } catch (const vx::VxError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 9;
    }
    std::fprintf(stderr, "usage: records_helper try|add|list ...\n");
    return 1;
}
