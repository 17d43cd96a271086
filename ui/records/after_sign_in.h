#pragma once
// What a finished sign-in goes on to, given by whoever opens the sign-in
// window and handed on to the new student form.
#include <functional>

namespace vx {

struct AfterSignIn {
    // The game window's lesson start.
    std::function<void()> startLesson;
    // Runs before the lesson start: brings a paragraph waiting to be
    // imported into the signed-in student's record (a new student is not
    // asked first). False when the program ends instead. Empty: nothing is
    // imported.
    std::function<bool(bool newStudent)> bringInImport;
};

}  // namespace vx
