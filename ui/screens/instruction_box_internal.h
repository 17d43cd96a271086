#pragma once
// Shared by the files that make up the instruction box, and by nothing else.

class InstructionBox;

// Designed sizes, in pixels.
constexpr int ButtonBarHeight = 41;
constexpr int TitleStripHeight = 20;

namespace vx {

// Makes the box the active child window and puts it on top.
void bringToFront(InstructionBox* box);

}  // namespace vx
