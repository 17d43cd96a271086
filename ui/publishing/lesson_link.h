#pragma once
// What the publishing menu asks of the running lesson.
#include <string>

namespace vx::lessonlink {

// New Topic after the student said Yes: the topic file is dropped, the
// script goes back to its first line, the interpreter's wait is released and
// the three list workspaces are closed.
void startAgain();
// The game window's Review.
void review();
// Opens a new how-to-use box (closing an open one first) with `text`, placed
// near the bottom left of the game window.
void showHowToUse(const std::string& text);

}  // namespace vx::lessonlink
