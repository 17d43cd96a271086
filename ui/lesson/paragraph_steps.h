#pragma once
// The steps that build the paragraph are the interpreter's
// (ui/lesson/interpreter.h); what they show is worked out here.
#include <string>

#include "ui/lesson/interpreter.h"

namespace vx {

// The directions of "//pick": "%s" stands for the topic sentence and "%%"
// for a percent sign; a line with any other specifier is shown as it stands.
std::string pickDirections(const std::string& line, const std::string& topicSentence);

}  // namespace vx
