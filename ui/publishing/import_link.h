#pragma once
// What the import asks of the title screen.
namespace vx {
struct Screens;
}

namespace vx::importlink {

void showTitleScreen(Screens& screens);
// Presses the title screen's Start once the current handler has returned.
void queueTitleStart(Screens& screens);

}  // namespace vx::importlink
