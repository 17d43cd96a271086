#pragma once
// The hold file: a student's unfinished work, one item per line (CR LF).
//   1 topic file name, 2 response, 3 topic sentence,
//   pre box block: item text line, Picked mark line, ..., empty line
//   writing notepad block: item lines, empty line
//   paragraph notepad block: item lines (a paragraph marker is byte 0xB6), empty line
// A block is present only if its list existed; the blocks present are always
// a leading part of the three. An empty line ends a block, so an item can
// never be empty.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace vx {

struct HoldItem {
    std::string text;
    int picked = 0;
};

struct HoldData {
    std::string topicFileName;
    std::string response;
    std::string topicSentence;
    std::optional<std::vector<HoldItem>> preBox;
    std::optional<std::vector<std::string>> writingNotepad;
    std::optional<std::vector<std::string>> paragraphNotepad;
};

// A name or class code made fit to be part of a file name in the record
// directory: path separators and characters no file name may hold become
// "_". Everything else (blanks, commas) stays as typed.
std::string holdNamePart(const std::string& text);

// Directory part of the record location (up to and including its last path
// separator) + name + class code + ".HLD", nothing between them.
std::string holdFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode);

// The bytes of a hold file. Empty items are left out (the format cannot hold
// them) and line breaks inside an item become blanks (items are single lines).
QByteArray encodeHold(const HoldData& data);

// Writes the hold file as a whole (temporary file and rename); throws VxError
// when it cannot be written.
void writeHoldFile(const std::string& path, const HoldData& data);

// Reads a hold file line by line for the replay. Lines past the end read as
// empty, so a file that ends early leaves the remaining lists empty.
class HoldReader {
public:
    explicit HoldReader(QByteArray bytes);
    // Throws VxError naming the file when it is missing or unreadable.
    static HoldReader open(const std::string& path);

    std::string readLine();
    // Text and mark pairs up to the empty line; a mark that is not a number
    // throws VxError.
    std::vector<HoldItem> readPreBlock();
    // Lines up to the empty line.
    std::vector<std::string> readListBlock();

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

// Reads a decimal integer the way the platform does: optional blanks around
// it and a sign. Throws VxError "'<text>' is not a valid integer value".
int parseInteger(const std::string& text);

}  // namespace vx
