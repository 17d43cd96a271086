#pragma once
// The rules by which imported text becomes the student's paragraph: which
// files count as plain text, and how lines are split into sentences.
#include <QString>
#include <string>
#include <vector>

namespace vx {

// True unless one of the full 128-byte blocks among the first 4096 bytes
// holds a byte below 32 other than CR and LF (a tab counts against it). A
// shorter last block is not looked at. Throws VxError when the file cannot
// be read.
bool IsPlainText(const QString& fileName);

// Longest sentence the lists can hold.
constexpr size_t MaxSentenceLength = 512;

struct SentenceSplit {
    bool ok = true;  // false: a sentence was longer than MaxSentenceLength
    // One sentence per entry; an empty entry is a paragraph break. When ok is
    // false, the sentences found before the long one.
    std::vector<std::string> sentences;
};

// Splits display lines into sentences: only a full stop ends a sentence, a
// sentence runs on across line ends joined by one blank, and every empty line
// is one paragraph break.
SentenceSplit splitSentences(const std::vector<std::string>& lines);

}  // namespace vx
