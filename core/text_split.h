#pragma once
// The rules by which imported text becomes the student's paragraph: which
// files count as plain text, and how lines are split into sentences.
#include <QString>
#include <string>
#include <vector>

namespace vx {

class Storage;

// True unless one of the full 128-byte blocks among the first 4096 bytes
// holds a byte below 32 other than CR and LF (a tab counts against it). A
// shorter last block is not looked at. Throws VxError when the file cannot
// be read.
bool IsPlainText(const Storage& storage, const QString& fileName);

// The text of a plain file as the student's paragraph can hold it: UTF-8
// when the bytes are valid UTF-8 (a byte-order mark dropped), Windows-1252
// otherwise, as files of the older desktop are. Characters that single-byte
// text cannot hold are shown as "?", and `replaced` says that happened.
struct ImportedText {
    QString text;
    bool replaced = false;
};
ImportedText plainFileText(const QByteArray& bytes);
// The same replacement for text that is already characters (the clipboard's).
ImportedText singleByteText(const QString& text);
// What the student is told, once, when characters were replaced.
QString replacedCharactersNotice();

// Longest sentence the lists can hold.
constexpr size_t MaxSentenceLength = 512;

struct SentenceSplit {
    bool ok = true;  // false: a sentence was longer than MaxSentenceLength
    // One sentence per entry; an empty entry is a paragraph break. When ok is
    // false, the sentences found before the long one.
    std::vector<std::string> sentences;
};

// The clipboard gives at most this much text.
constexpr int MaxClipboardText = 65534;

struct ClipboardText {
    enum Cut {
        Whole,       // the text fitted
        AtSentence,  // after the full stop of the last sentence that fits
        AtBlank,     // no full stop: before the last blank that fits
        AtLimit,     // neither: at the limit itself
    };
    QString text;
    Cut cut = Whole;
};

// Text longer than `limit` characters is shortened so that it ends with a
// whole sentence, or failing that with a whole word, never in the middle of
// one unless there is no other place.
ClipboardText cutClipboardText(const QString& text, int limit = MaxClipboardText);

// Splits display lines into sentences: only a full stop ends a sentence, a
// sentence runs on across line ends joined by one blank, and every empty line
// is one paragraph break.
SentenceSplit splitSentences(const std::vector<std::string>& lines);

}  // namespace vx
