#pragma once
// The paragraph draft: the paragraph's sentences as running text,
// shown in the draft box during "//show paragraph" and beside the publishing
// menu. Its lines are also what is printed and saved.
#include <string>
#include <vector>

class InstructionBox;

namespace vx {

struct Screens;

// Four blanks open the draft; each sentence adds a blank and its text, each
// paragraph marker two backslashes (an empty line) and four blanks. Markers
// after the last sentence are left out; a list without a sentence gives the
// four blanks alone.
std::string paragraphDraftText(const std::vector<std::string>& items);

}  // namespace vx

// Lays out `box` (normally its session's DraftBox) under the boxes, two
// thirds of the game window wide, and shows the draft of the paragraph
// notepad in it, scrolling when it is taller than the room below it.
void ShowParagraphDraft(InstructionBox* box);
