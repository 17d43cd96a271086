#pragma once
// What the import asks of the title screen.
namespace vx::importlink {

void showTitleScreen();
// Presses the title screen's Start once the current handler has returned.
void queueTitleStart();

}  // namespace vx::importlink
