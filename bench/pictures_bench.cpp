// Reading the compiled-in pictures: every one of them read from its resource
// as the program reads it, against decoding the same pictures from PNG files
// held in memory, as the program did before its pictures were made at build
// time (the PNG files are made here from the same pixels).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QPixmap>
#include <vector>

#include "resources/resources.h"

namespace {

std::vector<QString> picturePaths() {
    vx::resourceExists(QStringLiteral("APPLE"));  // registers them
    std::vector<QString> paths;
    for (QDirIterator it(":/res", QDir::Files, QDirIterator::Subdirectories); it.hasNext();) paths.push_back(it.next());
    return paths;
}

void BM_ReadEveryPicture(benchmark::State& state) {
    const std::vector<QString> paths = picturePaths();
    for (auto _ : state)
        for (const QString& path : paths) benchmark::DoNotOptimize(vx::readPicture(path));
    state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_ReadEveryPicture)->Unit(benchmark::kMicrosecond);

void BM_DecodeEveryPictureAsPng(benchmark::State& state) {
    std::vector<QByteArray> pngs;
    for (const QString& path : picturePaths()) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        vx::readPicture(path).save(&png, "PNG");
        pngs.push_back(png.data());
    }
    for (auto _ : state)
        for (const QByteArray& png : pngs) {
            QBuffer in;
            in.setData(png);
            in.open(QIODevice::ReadOnly);
            QImageReader reader(&in, "png");
            reader.setAutoDetectImageFormat(false);
            benchmark::DoNotOptimize(QPixmap::fromImage(reader.read()));
        }
    state.counters["pictures"] = double(pngs.size());
}
BENCHMARK(BM_DecodeEveryPictureAsPng)->Unit(benchmark::kMicrosecond);

}  // namespace
