/*
 * Works out which file in the record folder belongs to a student, and turns unfinished work into
 * that file's bytes and back. For a path, the name and class code are escaped into a stem, or a
 * stored path is cut down to its last part, and the result is joined to the folder. For a save,
 * the model's lists are copied into a HoldData, encoded in memory and handed to the storage as a
 * whole. For a replay, a HoldReader loads the bytes and moves one position forward through them,
 * so its read calls must follow the order in which encodeHold writes.
 */
#include "core/hold_file.h"

#include "core/error.h"
#include "core/storage.h"
#include "core/text.h"

namespace vx {

// Replaces byte for byte, so the length stays, and different texts can meet in one result: "A/B"
// and "A:B" both give "A_B".
std::string fileNamePart(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A record directory may be shared with other systems' clients, so
        // keep out what any of them refuses in a name as well as separators.
        if (u < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            c = '_';
    }
    return out;
}

namespace {

// "%" and "_" are not in the plain set, so they are escaped too. A lower case "a" (0x61) becomes
// "%61".
void appendEscaped(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Without the cast, a byte above 127 could be negative where char is signed, and the
        // shifted value would index outside the hex table. Byte 0xB6 gives digits 11 and 6,
        // written "%B6".
        const unsigned char u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '-' ||
                           c == '\'' || c == '(' || c == ')' || c == '[' || c == ']';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
}

// Looks for no separators, because the caller has already cut the text after the last one. "." and
// ".." would name folders, and a zero byte would end the name early in a system call.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos;
}

}  // namespace

std::string studentFileStem(const std::string& name, const std::string& classCode) {
    std::string stem;
    appendEscaped(stem, name);
    // The one bare "_" in the stem: an underscore in either part comes out of appendEscaped as
    // "%5F", so the border between name and class code stays clear.
    stem += '_';
    appendEscaped(stem, classCode);
    return stem;
}

std::string recordFolder(const std::string& recordDir) {
    const auto cut = recordDir.find_last_of('/');
    // The slash is kept, so callers can append a file name directly: "data/X.DAT" gives "data/".
    // Without a slash the empty result leaves a relative name.
    return cut == std::string::npos ? std::string() : recordDir.substr(0, cut + 1);
}

std::string holdFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode) {
    return recordFolder(recordDir) + studentFileStem(name, classCode) + ".HLD";
}

std::string holdFileOfRecord(const std::string& recordDir, const std::string& storedHold, const std::string& name,
                             const std::string& classCode) {
    // A path that fills the record's field may have been cut there, and its
    // end would name another file.
    if (storedHold.size() >= MaxStoredPath) return holdFilePath(recordDir, name, classCode);
    // Records written on other systems name the file with "\\" or a drive.
    const auto cut = storedHold.find_last_of("/\\:");
    // "C:\REC\A_B.HLD" gives "A_B.HLD". A path that ends in a separator gives an empty name, which
    // plainFileName refuses, so holdFilePath decides.
    const std::string stored = cut == std::string::npos ? storedHold : storedHold.substr(cut + 1);
    if (plainFileName(stored)) return recordFolder(recordDir) + stored;
    return holdFilePath(recordDir, name, classCode);
}

std::string joinedHoldFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode) {
    return recordFolder(recordDir) + fileNamePart(name) + fileNamePart(classCode) + ".HLD";
}

namespace {

// Works on its own copy and keeps the length: a CR LF inside an item becomes two blanks. Left in,
// a line feed would make the reader see two items.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

void addLine(QByteArray& out, const std::string& line) {
    out.append(line.data(), qsizetype(line.size()));
    out.append("\r\n");
}

// As oneLine keeps the length, this holds just for a text of no bytes. An item of one blank or one
// line feed is written, as a line with a blank.
bool blank(const std::string& item) { return oneLine(item).empty(); }

}  // namespace

// The first three lines are written even when empty, because the reader finds them by position. A
// missing list ends the output, so lists after it are dropped even if they are set.
QByteArray encodeHold(const HoldData& d) {
    QByteArray out;
    addLine(out, oneLine(d.topicFileName));
    addLine(out, oneLine(d.response));
    addLine(out, oneLine(d.topicSentence));
    if (!d.preBox) return out;
    for (const HoldItem& item : *d.preBox) {
        if (blank(item.text)) continue;
        // An item takes two lines. An empty item must be skipped together with its mark, or its
        // empty text line would end the block early.
        addLine(out, oneLine(item.text));
        addLine(out, std::to_string(item.picked));
    }
    // Written for an open list without items as well; otherwise the reader would take the next
    // block's lines for this one.
    addLine(out, "");
    if (!d.writingNotepad) return out;
    for (const std::string& item : *d.writingNotepad)
        if (!blank(item)) addLine(out, oneLine(item));
    addLine(out, "");
    if (!d.paragraphNotepad) return out;
    for (const std::string& item : *d.paragraphNotepad)
        if (!blank(item)) addLine(out, oneLine(item));
    addLine(out, "");
    return out;
}

// Clears the three lists first, so that a reused object keeps nothing from an earlier call; the
// three strings are left alone. An open list without items gives a set but empty vector, which
// encodeHold writes as a lone empty line.
void HoldData::takeLists(const ParagraphModel& model) {
    preBox.reset();
    writingNotepad.reset();
    paragraphNotepad.reset();
    if (!model.ideas().isOpen()) return;
    preBox.emplace();
    for (const ListItem& item : model.ideas().items()) preBox->push_back({item.text, item.picked});
    if (!model.sentences().isOpen()) return;
    writingNotepad = model.sentences().texts();
    if (!model.paragraph().isOpen()) return;
    paragraphNotepad = model.paragraph().texts();
}

void writeHoldFile(const Storage& storage, const std::string& path, const HoldData& data) {
    storage.replaceWhole(path, encodeHold(data));
}

HoldReader::HoldReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

HoldReader HoldReader::open(const Storage& storage, const std::string& path, const std::string& folder) {
    // Students can write the record folder: a link planted there must not
    // feed the lesson (and, at the next save, the hold file) from elsewhere.
    if (!folder.empty() && !storage.staysInside(path, folder))
        throw VxError("Unable to read the saved work " + path + ": it leads out of the record folder");
    QByteArray bytes;
    std::string error;
    // Far beyond any lesson's lists; a larger file planted on the share is
    // not read into memory.
    constexpr qint64 MaxHoldBytes = 16 << 20;
    if (!storage.readWhole(path, bytes, error, MaxHoldBytes, -1))
        throw VxError("Unable to read the saved work " + path + ": " + error);
    return HoldReader(bytes);
}

// Accepts CR LF and a bare line feed. With "AB\r\nC" the first call returns "AB" and moves to
// offset 4; the second finds no line feed, returns "C" and moves to the end. An empty line and the
// end of the data look alike to the caller.
std::string HoldReader::readLine() {
    if (pos_ >= bytes_.size()) return std::string();
    qsizetype end = bytes_.indexOf('\n', pos_);
    qsizetype next = end < 0 ? bytes_.size() : end + 1;
    if (end < 0) end = bytes_.size();
    qsizetype stop = end;
    // The comparison with pos_ keeps an empty line from looking at the byte before its own start.
    if (stop > pos_ && bytes_[stop - 1] == '\r') --stop;
    std::string line(bytes_.constData() + pos_, size_t(stop - pos_));
    pos_ = next;
    return line;
}

// A file that ends between a text and its mark hands an empty string to parseInteger, which
// throws.
std::vector<HoldItem> HoldReader::readPreBlock() {
    std::vector<HoldItem> items;
    for (;;) {
        std::string text = readLine();
        if (text.empty()) break;
        const int mark = parseInteger(readLine());
        items.push_back({std::move(text), mark});
    }
    return items;
}

std::vector<std::string> HoldReader::readListBlock() {
    std::vector<std::string> items;
    for (;;) {
        std::string text = readLine();
        if (text.empty()) break;
        items.push_back(std::move(text));
    }
    return items;
}

// The whole block is read before the first append, so a bad mark throws while the list is still
// unchanged.
void HoldReader::readPreBlock(ItemList& ideas) {
    for (const HoldItem& item : readPreBlock()) ideas.append(item.text, item.picked);
}

// This block stores no marks, so the items get 0.
void HoldReader::readListBlock(ItemList& list) {
    for (const std::string& text : readListBlock()) list.append(text, 0);
}

int parseInteger(const std::string& text) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Wider than int, so that 2147483648 can be held and compared.
    long long value = 0;
    bool digits = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        digits = true;
        value = value * 10 + (c - '0');
        // The bound is one above the largest int because "-2147483648" is valid; the check after
        // the loop refuses that number without the minus. Stopping here also keeps a long row of
        // digits from overflowing the value.
        if (value > 2147483648LL) {
            digits = false;
            break;
        }
    }
    // A false flag covers a text without digits, a foreign character and a number too large, so
    // they share one message.
    if (!digits || (!negative && value > 2147483647LL))
        throw VxError("'" + text + "' is not a valid integer value");
    return int(negative ? -value : value);
}

}  // namespace vx
