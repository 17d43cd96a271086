#pragma once
// What one run of the program works with, from the start to the end of the
// event loop: the settings and paths, the record store with the signed-in
// student, the lesson, the course's Title file and one reference per window
// role. The program's main creates it and hands it down to the windows and
// the lesson; tests make their own. It holds no window itself, so the record file's tests and
// helper programs use it without the windows (library vexum_session).
#include <functional>
#include <memory>

#include "core/course_file.h"
#include "core/lesson_state.h"
#include "core/record_store.h"
#include "core/settings.h"
#include "ui/session/screens.h"

namespace vx {

struct Session {
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The program's paths and the options of Game.ini.
    Settings settings;

    std::unique_ptr<TFileU> TitleFile;

    LessonState lesson;

    // The record file's counters and students, the signed-in student and
    // that student's record.
    RecordStore records;
    int RecordOpenError = 0;  // discovery's latest open: 0 = opened, else the system's error
    // How the lesson's save writes the signed-in student's record; empty:
    // into the record file, which keeps its own. Runs without a record file
    // (tests, benchmarks) put theirs here.
    std::function<void()> saveRecord;

    Screens screens;
};

}  // namespace vx
