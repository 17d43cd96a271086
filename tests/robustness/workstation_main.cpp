// One classroom workstation for the many-workstations suite, run as its own
// process:
//
//   robust_workstation RECORDFILE SECONDS ID
//
// For SECONDS it signs students in and out as the program does: a new student
// (at most 12 per workstation) is given the next slot and a fresh record, a
// known one is held for this workstation and loaded again, taking a teacher's
// comment that waits; leaving, the hold file is written first and the record
// after it. Each step is printed before it starts and once it is done, so a
// workstation killed in the middle shows what it was doing:
//   "creating NAME|CLASS"            about to take a new slot
//   "student SLOT NAME|CLASS"        the new student has its record
//   "comment SLOT"                   the sign-in found a comment waiting
//   "holding VERSION SLOT PATH"      about to write the hold file
//   "hold VERSION SLOT PATH"         the hold file holds this version
//   "saving SLOT PROGRESS"           about to write the record
//   "saved SLOT PROGRESS"            the record holds this progress
//   "wait MILLISECONDS"              an opening of the record file that waited
//                                    100 ms or more
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <string>
#include <vector>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "robust_versions.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::unique_ptr<TRecFile> openTimed(vx::Session& st) {
    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<TRecFile> f = st.records.open(vx::systemStorage(), st.settings.RecordDir);
    if (waited.elapsed() >= 100) say("wait " + std::to_string(waited.elapsed()));
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const std::string path = argv[1];
    const qint64 millis = std::stoll(argv[2]) * 1000;
    const std::string id = argv[3];
    const std::string recordDir = path.substr(0, path.rfind('/') + 1);

    vx::Session st;
    {
        vx::OpenResult r = vx::systemStorage().openShared(path, vx::FileAccess::Reader);
        if (r.outcome != vx::OpenOutcome::Opened) return 3;
        st.records.recordSize = vx::ReadRecordHeader(*r.file).recordSize;
        st.settings.RecordDir = path;
    }
    struct Known { int slot; std::string name, classCode; int progress; };
    std::vector<Known> known;
    QElapsedTimer clock;
    clock.start();
    int version = std::stoi(id) * 100000;
    while (clock.elapsed() < millis) {
        const bool addNew = known.size() < 12 && (known.empty() || QRandomGenerator::global()->bounded(3) == 0);
        Known* who = nullptr;
        std::unique_ptr<vx::ByteLock> claim;
        if (addNew) {
            // Sign-in of a new student: one opening of the record file.
            const std::string name = "STUDENT " + id + "-" + std::to_string(known.size());
            const std::string classCode = "CLASS" + std::to_string(std::stoi(id) % 3);
            say("creating " + name + "|" + classCode);
            std::unique_ptr<TRecFile> f = openTimed(st);
            st.records.readStudentList(*f);
            st.records.addStudent(*f, name, classCode);
            CloseRecordFile(*f);
            known.push_back({st.records.student(), name, classCode, 0});
            who = &known.back();
            say("student " + std::to_string(who->slot) + " " + name + "|" + classCode);
        } else {
            // Sign-in of a known student: held for this workstation, then
            // loaded; a waiting comment is taken as the sign-in shows it.
            who = &known[QRandomGenerator::global()->bounded(int(known.size()))];
            claim = vx::systemStorage().lockByte(vx::StudentLockPath(path), who->slot).lock;
            std::unique_ptr<TRecFile> f = openTimed(st);
            const std::string comment = st.records.loadStudent(*f, who->slot);
            CloseRecordFile(*f);
            if (!comment.empty()) say("comment " + std::to_string(who->slot));
        }
        // Leaving the lesson: the hold file, then the record.
        const std::string hold = vx::holdFilePath(recordDir, who->name, who->classCode);
        ++version;
        const std::string which = std::to_string(version) + " " + std::to_string(who->slot) + " " + hold;
        say("holding " + which);
        vx::writeHoldFile(vx::systemStorage(), hold, vxrobust::holdVersion(version));
        say("hold " + which);
        {
            ++who->progress;
            st.records.record().progress = who->progress;
            say("saving " + std::to_string(who->slot) + " " + std::to_string(who->progress));
            std::unique_ptr<TRecFile> f = openTimed(st);
            st.records.saveStudent(*f);
            CloseRecordFile(*f);
            say("saved " + std::to_string(who->slot) + " " + std::to_string(who->progress));
        }
    }
    return 0;
}
