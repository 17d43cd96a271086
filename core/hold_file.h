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

#include "core/paragraph_model.h"

namespace vx {

class Storage;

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

    // The blocks of the model's lists as they stand: one for each open list
    // from the ideas on, up to the first list that is not open.
    void takeLists(const ParagraphModel& model);
};

// The stem of a student's own files in the record folder (hold file, saved
// paragraph): name, "_", class code. Every byte that is not a capital ASCII
// letter, a digit, a blank, a comma, a hyphen, an apostrophe, a bracket or a
// parenthesis is written as "%" and two capital hex digits, so that the stem
// is plain ASCII on every share (any client reads the name the record holds), no separator or
// reserved character can reach the file system, a share that ignores case
// still tells names apart, and no two (name, class code) pairs ever give one
// stem: "SMITH, JOHN5" of class "B" and "SMITH, JOHN" of class "5B" are
// "SMITH, JOHN5_B" and "SMITH, JOHN_5B".
std::string studentFileStem(const std::string& name, const std::string& classCode);

// Characters no file name may hold, and path separators, made "_" (for the
// extension a teacher sets in Game.ini).
std::string fileNamePart(const std::string& text);

// Folder part of the record location (up to and including its last path
// separator), empty when it has none.
std::string recordFolder(const std::string& recordDir);

// Record folder + the student's stem + ".HLD": where a new hold file goes.
std::string holdFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode);

// The record's Hold and WP fields hold 255 bytes: a stored path that long
// may have been cut.
constexpr std::size_t MaxStoredPath = 255;

// The hold file of a record: a record that already names one (its Hold
// field) keeps that file, found by its name in the record folder, so files
// named by earlier rules stay found and nothing a record holds can point a
// save outside the folder; a record that names none, or whose stored path
// may have been cut, gets holdFilePath.
std::string holdFileOfRecord(const std::string& recordDir, const std::string& storedHold, const std::string& name,
                             const std::string& classCode);

// Where earlier versions put the hold file: name and class code joined with
// nothing between them.
std::string joinedHoldFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode);

// The bytes of a hold file. Empty items are left out (the format cannot hold
// them) and line breaks inside an item become blanks (items are single lines).
QByteArray encodeHold(const HoldData& data);

// Writes the hold file as a whole (temporary file and rename); throws VxError
// when it cannot be written.
void writeHoldFile(const Storage& storage, const std::string& path, const HoldData& data);

// Reads a hold file line by line for the replay. Lines past the end read as
// empty, so a file that ends early leaves the remaining lists empty.
class HoldReader {
public:
    explicit HoldReader(QByteArray bytes);
    // Throws VxError naming the file when it is missing or unreadable, not
    // a regular file, or a symbolic link that leads out of `folder`.
    static HoldReader open(const Storage& storage, const std::string& path, const std::string& folder = std::string());

    std::string readLine();
    // Text and mark pairs up to the empty line; a mark that is not a number
    // throws VxError.
    std::vector<HoldItem> readPreBlock();
    // Lines up to the empty line.
    std::vector<std::string> readListBlock();
    // The same blocks, appended to a list of the lesson.
    void readPreBlock(ItemList& ideas);
    void readListBlock(ItemList& list);

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

// Reads a decimal integer the way the platform does: optional blanks around
// it and a sign. Throws VxError "'<text>' is not a valid integer value".
int parseInteger(const std::string& text);

}  // namespace vx
