#pragma once
// How a box turns the text it is handed into its lines: the student's answer
// stands in for "%S", and each backslash ends a line. Single-byte text.
#include <string>
#include <vector>

namespace vx {

// Replaces the first two placeholders "%S" (in either case) with `response`.
// Where a placeholder opens a sentence the answer's first letter is
// upper-cased. A text without a placeholder comes back unchanged.
std::string substituteResponse(const std::string& text, const std::string& response);

// Splits at backslashes: one ends a line, two in a row leave an empty line.
std::vector<std::string> splitBoxLines(const std::string& text);

// Both of the above, in that order: the lines a box shows.
std::vector<std::string> formatBoxText(const std::string& text, const std::string& response);

}  // namespace vx
