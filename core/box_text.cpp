#include "core/box_text.h"

namespace vx {
namespace {

// Index of the first "%S" or "%s"; npos when there is none.
std::string::size_type findPlaceholder(const std::string& text) {
    for (std::string::size_type i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && (text[i + 1] == 'S' || text[i + 1] == 's')) return i;
    return std::string::npos;
}

// Whether the placeholder at index `at` of `text` opens a sentence. The rule
// reads in positions from 1: the placeholder at position p = at + 1 opens a
// sentence when p is 1, or when the nearest non-blank character before it,
// looking back no further than position 1, is a backslash (a line start) or
// has a code below '1' (blanks, ".", "!", ",", the digit zero). Letters, "?"
// and ":" have codes above it and leave the answer as typed.
bool opensSentence(const std::string& text, std::string::size_type at) {
    if (at == 0) return true;
    std::string::size_type i = at - 1;  // position p - 1
    while (i > 0 && text[i] == ' ') --i;
    const auto c = static_cast<unsigned char>(text[i]);
    return c == '\\' || c < 0x31;
}

}  // namespace

std::string substituteResponse(const std::string& text, const std::string& response) {
    const auto first = findPlaceholder(text);
    if (first == std::string::npos) return text;

    std::string capitalised = response;
    if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z')
        capitalised[0] = char(capitalised[0] - 'a' + 'A');

    // The second placeholder is looked for, and judged, in the text after the
    // first one only. Building the result from the pieces keeps a "%S" inside
    // the answer itself from being taken for a placeholder.
    const std::string rest = text.substr(first + 2);
    std::string out = text.substr(0, first);
    out += opensSentence(text, first) ? capitalised : response;
    const auto second = findPlaceholder(rest);
    if (second == std::string::npos) return out + rest;
    out += rest.substr(0, second);
    out += opensSentence(rest, second) ? capitalised : response;
    out += rest.substr(second + 2);
    return out;
}

std::vector<std::string> splitBoxLines(const std::string& text) {
    // A box holds at most this much after its first line break.
    constexpr std::string::size_type MaxRest = 4096;
    std::vector<std::string> lines;
    std::string rest = text;
    for (auto k = rest.find('\\'); k != std::string::npos; k = rest.find('\\')) {
        lines.push_back(rest.substr(0, k));
        rest = rest.substr(k + 1, MaxRest);
    }
    lines.push_back(rest);
    return lines;
}

std::vector<std::string> formatBoxText(const std::string& text, const std::string& response) {
    return splitBoxLines(substituteResponse(text, response));
}

}  // namespace vx
