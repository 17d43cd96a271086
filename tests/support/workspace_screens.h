#pragma once
// The list workspaces wait on their own buttons; this teaches the scripted
// student to recognise them as screens ("PreBox", "WritingNotepad",
// "ParagraphNotepad"). Safe to call more than once.
#include <QString>
#include <string>

#include "support/student.h"

namespace vxtest {
void addWorkspaceScreens();

// Answers in the list workspaces and the input box.
Action pickItem(const std::string& text);  // clicks the item that reads `text`, then Pick
Action pressWorkspaceDone();               // the workspace's Done
Action pressBoxDone();                     // the input box's Done, once enabled
Action finishSentence(const QString& rest);  // types after the sentence start, then Enter
}
