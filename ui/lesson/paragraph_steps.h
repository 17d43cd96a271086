#pragma once
// The steps that build the paragraph. The interpreter calls each with the
// script cursor on the line after its directive; each uses the procedures
// of ui/lesson/interpreter.h (hide and restore the bar, read the help line,
// wait on a button, the progress checkpoint) and returns Stop when the
// interpreter must leave (application terminating, or a script the lesson
// cannot run).
#include <string>

#include "ui/lesson/interpreter.h"

namespace vx {

StepEnd PreBoxTitleStep();
// `directive` is the whole "//pre" line (its count follows the blank).
StepEnd PreStep(const std::string& directive);
StepEnd WriteTopicStep();
StepEnd PickInstStep();
StepEnd LoopStep();
StepEnd SelectWriteStep();
StepEnd GotoLoopStep();
// "//pick" moves one sentence, "//pick all" (`all`) goes on until done.
StepEnd PickStep(bool all);
StepEnd ShowParagraphStep();
StepEnd EditParagraphStep();
StepEnd ClearParagraphStep();
StepEnd WriteConclusionStep();

// The input box opens under the directions, where the lists in view begin:
// each list moves down below it, keeping its side and width, so that the
// sentences the student writes about stay readable.
void keepListsBelowInputBox();

// The directions of "//pick": "%s" stands for the topic sentence and "%%"
// for a percent sign; a line with any other specifier is shown as it stands.
std::string pickDirections(const std::string& line, const std::string& topicSentence);

}  // namespace vx
