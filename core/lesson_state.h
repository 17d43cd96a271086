#pragma once
// The lesson as the interpreter runs it: the script and topic files with
// their cursors, what the student has answered, the saved places the script
// goes back to, the settings of the paragraph-building steps, whether the
// lesson is being replayed, and the paragraph the student builds.
#include <QtGlobal>
#include <memory>
#include <string>

#include "core/course_file.h"
#include "core/paragraph_model.h"

namespace vx {

class HoldReader;

struct LessonState {
    LessonState();
    ~LessonState();

    // A lesson has been started since the program began.
    bool GameStarted = false;
    // The lesson runs its script again from the start without waiting, up
    // to where the student left it, refilling the lists from the hold file.
    bool Replaying = false;
    // The lesson's lists hold all the student's saved work: set once the
    // lesson has started afresh or its replay has ended. Until then a save
    // must not write the hold file, which would hold less than it does.
    bool LessonHoldsWork = false;
    // The hold file of a resumed lesson. It outlives the replay: a list that
    // the replay did not reach (the student left while typing the ideas, so
    // the replay ends on "//pre" before the pre box exists) takes its saved
    // items when the student's own run creates it.
    std::unique_ptr<HoldReader> HoldFile;

    // --- interpreter ---
    std::unique_ptr<TFileU> ScriptFile;
    std::unique_ptr<TFileU> TopicFile;
    std::string TopicFileName;
    std::string TopicText;
    std::string StepHelp;
    std::string Response;
    std::string TopicSentence;
    std::string SectionList;
    qint32 SectionStart = 0;
    int TopicCount = 0;
    // The review point: the first section line whose name holds "edit", the
    // topic cursor then, and Progress then. Empty until recorded.
    SavedCursor ReviewScriptPos;
    SavedCursor ReviewTopicPos;
    qint32 ReviewProgress = 0;
    // The paragraph-building steps: the pre box's caption, how many ideas
    // (and sentences) before Done is offered, the writing loop's directions
    // and help, and where the loop starts in the script and the topic file.
    std::string PreBoxTitle;
    int PreCount = 0;
    std::string PickDirections;
    std::string PickHelp;
    SavedCursor LoopScriptPos;
    SavedCursor LoopTopicPos;

    // The ideas, the sentences and the paragraph; the list workspaces show them.
    ParagraphModel paragraph;
};

}  // namespace vx
