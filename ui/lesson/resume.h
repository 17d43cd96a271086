#pragma once
// Lesson start with the resume question, the replay of a resumed lesson, and
// the save of the student's work when the game window closes.
#include <string>
#include <vector>

#include "core/hold_file.h"

#include "core/record_file.h"

namespace vx {

struct Session;

// Each works on the session of the lesson it is handed.

// Loads the main script, offers to resume, runs the interpreter.
void lessonStart(Session& session);
// Writes the record and the hold file (nothing while no student is signed
// in or the resume question is open) and closes the list workspaces.
void saveProgress(Session& session);

// The hold file being replayed; null when no replay runs.
HoldReader* holdFile(Session& session);
// The replay has reached the stored Progress: the student takes over.
void endReplay(Session& session);
// Holds the lesson's screens off screen while a replay catches up, or shows
// them again.
void holdScreens(Session& session, bool hold);
// A screen the student answers before the replay has caught up: "Please
// wait..." goes and the held screens show.
void showReplayScreens(Session& session);

// Replay readers for the steps that create a list workspace while
// `Replaying`: the items the list held when the lesson was left, appended to
// the lesson's list. Nothing when no replay runs or the file has no such
// block. A mark that is not a number throws VxError, which stops the lesson.
void replayPreBoxItems(Session& session, ItemList& ideas);
void replayListItems(Session& session, ItemList& list);

// The saved work the hold file of the signed-in student is written to.
std::string currentHoldFilePath(Session& session);

// A new topic file was opened (or closed): the review point of an earlier
// topic must not be used with it.
void topicFileOpened(Session& session);
void topicFileClosed(Session& session);

}  // namespace vx
