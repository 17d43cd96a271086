// Measuring list items: one full-length item, and every item of a long list
// again after the list changed its width.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>

#include "ui/screens/list_workspace.h"
#include "ui/session/session.h"
#include "ui/screens/workspace_delegate.h"

namespace {

QString fullLengthItem() {
    return QString("The dog barks at the mailman every single morning. ").repeated(11).left(512).trimmed();
}

void BM_MeasureFullLengthItem(benchmark::State& state) {
    vx::Session session;
    ListWorkspace w(session);
    const QFont font = w.list()->font();
    const QString text = fullLengthItem();
    const int width = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(WorkspaceItemDelegate::itemHeight(text, width, font));
}
BENCHMARK(BM_MeasureFullLengthItem)->Arg(120)->Arg(360)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RemeasureOnResize(benchmark::State& state) {
    vx::Session session;
    ListWorkspace w(session);
    const std::string text = fullLengthItem().toStdString();
    for (int i = 0; i < 200; ++i) w.items().append(text.substr(0, 40 + (i * 37) % 472));
    w.resize(600, 400);
    w.show();
    QApplication::processEvents();
    bool wide = false;
    // Resizing the window resizes the list, which measures every item again.
    for (auto _ : state) {
        w.resize(wide ? 600 : 380, 400);
        wide = !wide;
    }
}
BENCHMARK(BM_RemeasureOnResize)->Unit(benchmark::kMillisecond);

}  // namespace
