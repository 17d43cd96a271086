// Record file speed: the sign-in and lesson-end actions on a full file of
// 1000 students, and how quickly a second writer is refused and then let in.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/record_file.h"
#include "platform/file_lock.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace {

// A record file with every slot in use, made once for all benchmarks.
struct FullFile {
    QTemporaryDir dir;
    std::string path;
    // The benchmarks' run: its records and settings.
    mutable vx::Session session;
    FullFile() {
        path = (dir.path() + "/UNIT1.TLN").toStdString();
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(QByteArray::fromStdString(vx::NewRecordHeader("/opt/vexum/")));
        f.close();
        use();
        auto rf = session.records.open(vx::systemStorage(), session.settings.RecordDir);
        for (int s = 0; s < vx::MaxStudents; ++s) {
            session.records.takeNextSlot("STUDENT, NUMBER" + std::to_string(s), "CLASS" + std::to_string(s % 30));
            session.records.createRecord(*rf);
        }
        session.records.writeCounters(*rf);
        CloseRecordFile(*rf);
    }
    vx::Session& use() const {
        session.settings.RecordDir = path;
        session.records.recordSize = 826;
        return session;
    }
};

FullFile& fullFile() {
    static FullFile f;
    return f;
}

void BM_OpenLoadSaveClose(benchmark::State& state) {
    vx::Session& st = fullFile().use();
    int slot = 0;
    for (auto _ : state) {
        auto f = st.records.open(vx::systemStorage(), st.settings.RecordDir);
        st.records.loadStudent(*f, slot);
        st.records.record().progress += 1;
        st.records.saveStudent(*f);
        CloseRecordFile(*f);
        slot = (slot + 37) % vx::MaxStudents;
    }
}
BENCHMARK(BM_OpenLoadSaveClose);

void BM_ReadStudentList(benchmark::State& state) {
    vx::Session& st = fullFile().use();
    auto f = st.records.open(vx::systemStorage(), st.settings.RecordDir);
    for (auto _ : state) {
        st.records.readStudentList(*f);
        benchmark::DoNotOptimize(st.records.classCodes.size());
    }
    CloseRecordFile(*f);
    state.counters["students"] = st.records.studentCount;
    state.counters["classes"] = double(st.records.classCodes.size());
}
BENCHMARK(BM_ReadStudentList);

void BM_OpenReadStudentListClose(benchmark::State& state) {
    vx::Session& st = fullFile().use();
    for (auto _ : state) {
        auto f = st.records.open(vx::systemStorage(), st.settings.RecordDir);
        st.records.readStudentList(*f);
        CloseRecordFile(*f);
    }
}
BENCHMARK(BM_OpenReadStudentListClose);

// The same as the program's first reading of the list: a store that holds
// no list yet, so every name and class code is new to it.
void BM_OpenReadStudentListCloseFirstTime(benchmark::State& state) {
    vx::Session& st = fullFile().use();
    for (auto _ : state) {
        vx::RecordStore records;
        records.recordSize = st.records.recordSize;
        auto f = records.open(vx::systemStorage(), st.settings.RecordDir);
        records.readStudentList(*f);
        CloseRecordFile(*f);
    }
}
BENCHMARK(BM_OpenReadStudentListCloseFirstTime);

// The reference for the sign-in list: open the file, read the same bytes
// (every student record) with one raw pread into a buffer kept between reads,
// close. The list's open-read-close should stay within twice this.
void BM_RawPreadOfTheStudentRecords(benchmark::State& state) {
    fullFile().use();
    const QByteArray name = QFile::encodeName(QString::fromStdString(fullFile().path));
    const size_t length = size_t(vx::MaxStudents) * 826;
    std::vector<char> buffer(length);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        if (fd < 0 || ::pread(fd, buffer.data(), length, 2 * 826) != ssize_t(length)) {
            state.SkipWithError("the record file could not be read");
            if (fd >= 0) ::close(fd);
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
        ::close(fd);
    }
}
BENCHMARK(BM_RawPreadOfTheStudentRecords);

// A second writer's attempt while the file is held: it must fail at once.
void BM_SecondWriterRefused(benchmark::State& state) {
    vx::os::setLockKind(state.range(0) ? vx::os::LockKind::ClassicOnly : vx::os::LockKind::Automatic);
    vx::OpenResult holder = vx::systemStorage().openShared(fullFile().path, vx::FileAccess::Writer);
    for (auto _ : state) {
        vx::OpenResult second = vx::systemStorage().openShared(fullFile().path, vx::FileAccess::Writer);
        if (second.outcome != vx::OpenOutcome::Refused) {
            state.SkipWithError(("not refused: " + second.error).c_str());
            break;
        }
    }
    holder.file.reset();
    vx::os::setLockKind(vx::os::LockKind::Automatic);
    state.SetLabel(state.range(0) ? "classic locks" : "open-file-description locks");
}
BENCHMARK(BM_SecondWriterRefused)->Arg(0)->Arg(1);

// From the holder's close to the waiting opening's success.
void BM_OpenAfterHolderCloses(benchmark::State& state) {
    vx::Session& st = fullFile().use();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        vx::OpenResult holder = vx::systemStorage().openShared(fullFile().path, vx::FileAccess::Writer);
        Clock::time_point released;
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            released = Clock::now();
            holder.file.reset();
        });
        auto f = st.records.open(vx::systemStorage(), st.settings.RecordDir);
        const Clock::time_point opened = Clock::now();
        other.join();
        CloseRecordFile(*f);
        state.SetIterationTime(std::chrono::duration<double>(opened - released).count());
    }
}
BENCHMARK(BM_OpenAfterHolderCloses)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The retry loop waits in an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
