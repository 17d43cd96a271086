// One classroom workstation for the many-workstations suite, run as its own
// process:
//
//   robust_workstation RECORDFILE SECONDS ID
//
// For SECONDS it signs students in and out as the program does: a new student
// (at most 12 per workstation) is given the next slot and a fresh record, a
// known one is loaded again; then progress is saved to the record and the
// student's hold file is written. Each completed step is printed:
//   "student SLOT NAME CLASS"        a new student has its record
//   "saved SLOT PROGRESS"            the record holds this progress
//   "hold VERSION PATH"              the hold file holds this version
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <string>
#include <vector>

#include "app/state.h"
#include "platform/filelock.h"
#include "records/recfile.h"
#include "robust_versions.h"
#include "script/hold.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const std::string path = argv[1];
    const qint64 millis = std::stoll(argv[2]) * 1000;
    const std::string id = argv[3];
    const std::string recordDir = path.substr(0, path.rfind('/') + 1);

    vx::AppState& st = vx::state();
    {
        vx::OpenResult r = vx::openSharedFile(path, vx::FileAccess::Reader);
        if (r.outcome != vx::OpenOutcome::Opened) return 3;
        st.RecordSize = vx::ReadRecordHeader(*r.file).recordSize;
        st.RecordDir = path;
    }
    struct Known { int slot; std::string name, classCode; int progress; };
    std::vector<Known> known;
    QElapsedTimer clock;
    clock.start();
    int version = 0;
    while (clock.elapsed() < millis) {
        const bool addNew = known.size() < 12 && (known.empty() || QRandomGenerator::global()->bounded(3) == 0);
        Known* who = nullptr;
        {
            // Sign-in: one opening of the record file.
            std::unique_ptr<TRecFile> f = OpenRecordFile();
            ReadStudentList(*f);
            if (addNew) {
                const std::string name = "STUDENT " + id + "-" + std::to_string(known.size());
                const std::string classCode = "CLASS" + std::to_string(std::stoi(id) % 3);
                vx::TakeNextSlot(name, classCode);
                CreateRecord(*f);
                WriteCounters(*f);
                known.push_back({st.CurrentStudent, name, classCode, 0});
                who = &known.back();
                std::printf("student %d %s|%s\n", who->slot, name.c_str(), classCode.c_str());
            } else {
                who = &known[QRandomGenerator::global()->bounded(int(known.size()))];
                st.CurrentStudent = who->slot;
                LoadStudent(*f, who->slot);
            }
            CloseRecordFile(*f);
        }
        // Leaving the lesson: the record, then the hold file.
        {
            std::unique_ptr<TRecFile> f = OpenRecordFile();
            LoadStudent(*f, who->slot);
            ++who->progress;
            st.FieldValue[vx::ProgressField] = who->progress;
            SaveStudent(*f, who->slot);
            CloseRecordFile(*f);
            std::printf("saved %d %d\n", who->slot, who->progress);
        }
        const std::string hold = vx::holdFilePath(recordDir, who->name, who->classCode);
        vx::writeHoldFile(hold, vxrobust::holdVersion(++version));
        std::printf("hold %d %s\n", version, hold.c_str());
        std::fflush(stdout);
    }
    return 0;
}
