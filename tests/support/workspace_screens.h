#pragma once
// The list workspaces wait on their own buttons; this teaches the scripted
// student to recognise them as screens ("PreBox", "WritingNotepad",
// "ParagraphNotepad"). Safe to call more than once.
namespace vxtest {
void addWorkspaceScreens();
}
