#pragma once
// Everything that lives as long as the process: paths, settings, the
// interpreter's and the record's state.
// Reached through state(); tests start from a fresh one with resetState().
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/course_file.h"
#include "core/record_store.h"
#include "core/lesson_state.h"
#include "core/settings.h"

class TFileU;

namespace vx {

struct AppState {
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The program's paths and the options of Game.ini.
    Settings settings;

    std::unique_ptr<TFileU> TitleFile;

    // --- lesson ---
    LessonState lesson;

    // --- record ---
    // The record file's counters and students, the signed-in student and
    // that student's record.
    RecordStore records;
    int RecordOpenError = 0;  // discovery's latest open: 0 = opened, else the system's error
};

AppState& state();
// Replaces the state with a fresh one (tests).
void resetState();

}  // namespace vx
