// Loading a full-size course file and walking it line by line: a lesson start
// loads the main script once, and every step walks a few lines of it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/coded_format.h"
#include "core/course_file.h"
#include "system/system_storage.h"

namespace {

// 65535 bytes of script-like lines.
std::string bigScript() {
    std::string text;
    const std::string line = "Write one sentence about the idea you picked; tell the reader more.\r\n";
    while (text.size() + line.size() <= 65535) text += line;
    text.append(65535 - text.size(), 'x');
    return text;
}

struct Files {
    QTemporaryDir dir;
    std::string plain, coded;
    Files() {
        const std::string text = bigScript();
        plain = write("plain.scr", text);
        coded = write("coded.scr", vx::encodeCoded(text));
    }
    std::string write(const char* name, const std::string& bytes) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.data(), qint64(bytes.size()));
        return QFile::encodeName(path).toStdString();
    }
};

Files& files() {
    static Files f;
    return f;
}

// Loading the whole file, plain or coded.
void Load64K(benchmark::State& state, std::string Files::*file) {
    for (auto _ : state) {
        TFileU f(vx::systemStorage(), files().*file);
        benchmark::DoNotOptimize(f.Size());
    }
    state.SetBytesProcessed(state.iterations() * 65535);
}
BENCHMARK_CAPTURE(Load64K, Plain, &Files::plain);
BENCHMARK_CAPTURE(Load64K, Coded, &Files::coded);

// Walking every line of the 64 KB text forward, then back to the start.
void WalkAllLines(benchmark::State& state) {
    TFileU f(vx::systemStorage(), files().plain);
    std::size_t lines = 0;
    for (auto _ : state) {
        f.ResetCursor();
        while (!f.CursorEmpty()) {
            f.NextLine();
            ++lines;
        }
    }
    state.counters["lines"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(WalkAllLines);

void EncodeCourseText64K(benchmark::State& state) {
    const std::string text = bigScript();
    for (auto _ : state) benchmark::DoNotOptimize(vx::encodeCoded(text).size());
}
BENCHMARK(EncodeCourseText64K)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
