// The peak memory of a process that plays the whole bundled lesson, as the
// program would, in kilobytes; scripts/bench sets it beside the standalone
// reference's. A program of its own, without the benchmark library and with
// the program's sound and speech plugins beside it, so that it holds what
// the program holds, and the scripted student besides, whose clicks and keys
// are plain Qt events (no test library is loaded). The plugins load only
// where the process finds a sound server (scripts/bench measures both).
//   BENCH_NO_SPELLING=1: without the spelling dictionary.
#include <QApplication>
#include <cstdio>

#include <sys/resource.h>

#include "bench/bundled_course.h"
#include "support/session.h"
#include "ui/app/application.h"
#include "ui/screens/messages.h"
#include "ui/app/startup.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv, [] { return vx::programTitle(vxtest::session()); });
    // The program's style and fonts, as its start-up sets them.
    vx::applyDesignedLook();
    bench::BundledCourse lesson(true);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return lesson.ready ? 0 : 1;
}
