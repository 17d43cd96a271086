/*
 * Compiles LessonState's constructor and destructor where unique_ptr sees HoldReader's full type.
 */
#include "core/lesson_state.h"

#include "core/hold_file.h"

namespace vx {

LessonState::LessonState() = default;
LessonState::~LessonState() = default;

}  // namespace vx
