#pragma once
// What the publishing menu asks of the running lesson.
#include <string>

namespace vx {
struct Screens;
struct Session;
}  // namespace vx

namespace vx::lessonlink {

// The game window's Review.
void review(Screens& screens);
// Opens a new how-to-use box (closing an open one first) with `text`, placed
// near the bottom left of the game window.
void showHowToUse(Session& session, const std::string& text);

}  // namespace vx::lessonlink
