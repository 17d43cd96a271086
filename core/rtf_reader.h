#pragma once
// A small reader of rich-text (RTF) files: the text with its paragraphs,
// line breaks, tabs and bold, italic and underlined runs, and the font size
// where one is given. Fonts, colours, stylesheets, document information,
// pictures and every "\*" destination are skipped.
//
// Text comes out single-byte (Windows-1252), as every text of the program:
// "\'hh" gives the byte hh, "\uN" the character N where Windows-1252 has it
// and "?" where it has not. A line break ("\line") inside a paragraph is a
// "\n" in the run's text, a tab a "\t".
//
// Any input is read to its end: unbalanced or deeply nested groups, cut-off
// escapes and binary garbage give some text, never a failure.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class Storage;

struct RtfRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;  // font size in half points ("\fs24" = 12 points); 0 = not given

    bool sameStyle(const RtfRun& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               halfPoints == o.halfPoints;
    }
};

struct RtfParagraph {
    std::vector<RtfRun> runs;  // adjacent runs always differ in style
    std::string text() const;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    // The paragraphs' texts, each followed by CR LF but the last.
    std::string plainText() const;
};

// Reads RTF bytes. Bytes that do not begin with "{\rtf" are taken as plain
// text, one paragraph per line.
RtfDocument parseRtf(const QByteArray& bytes);

// Reads an RTF file; nothing when it cannot be read.
std::optional<RtfDocument> readRtfFile(const Storage& storage, const QString& path);

}  // namespace vx
