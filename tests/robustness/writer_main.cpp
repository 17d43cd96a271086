// A writer that saves over and over until it is killed, for the kill suite:
//
//   robust_writer hold FILE FIRST     writes hold file versions FIRST, FIRST+1, ...
//   robust_writer record FILE FIRST   saves slot 0 of a record file, same versions
//
// After each complete save it prints "saved N" and flushes, so the test knows
// the newest version that must be on disk.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "robust_versions.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const std::string mode = argv[1];
    const std::string path = argv[2];
    vx::Session st;
    for (long v = std::atol(argv[3]);; ++v) {
        if (mode == "hold") {
            vx::writeHoldFile(vx::systemStorage(), path, vxrobust::holdVersion(int(v)));
        } else {
            vx::OpenResult r = vx::systemStorage().openShared(path, vx::FileAccess::Reader);
            if (r.outcome != vx::OpenOutcome::Opened) return 3;
            const vx::RecordHeader h = vx::ReadRecordHeader(*r.file);
            r.file.reset();
            st.settings.RecordDir = path;
            st.records.recordSize = h.recordSize;
            std::unique_ptr<TRecFile> f =
                st.records.open(vx::systemStorage(), st.settings.RecordDir);
            st.records.loadStudent(*f, 0);
            vxrobust::fillRecordVersion(st, int(v));
            st.records.saveStudent(*f);
            CloseRecordFile(*f);
        }
        std::printf("saved %ld\n", v);
        std::fflush(stdout);
    }
}
