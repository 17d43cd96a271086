/*
 * Holds an ini file as a list of lines, answers lookups by section and key, and writes the list
 * back. The constructor loads the file, and parseLine marks which lines are headers and entries
 * while keeping their raw text. The read methods go through value() and findEntry, and fall back
 * to the caller's default. The write methods change the lines in memory, and nothing reaches the
 * disk until save() is called. Comments and lines that are not understood stay in their places and
 * are written out again.
 */
#include "core/ini_file.h"

#include "core/error.h"
#include "core/storage.h"

#include <QFile>
#include <QFileInfo>

namespace vx {

namespace {

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds the ASCII letters alone, whatever the locale; other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Keeps the address of the storage, which must therefore outlive this object. A missing file is no
// error: the list stays empty and reads give their fallbacks. A file that exists but cannot be
// read also leaves the list empty, but sets the flag that makes save() throw.
IniFile::IniFile(const Storage& storage, const QString& path) : storage_(&storage), path_(path) {
    const std::string bytePath = QFile::encodeName(path).toStdString();
    existed_ = storage.entryExists(bytePath);
    if (!existed_) return;
    // Never a wait on open: a named pipe in its place would hold the start.
    QByteArray data;
    if (!storage.readWhole(bytePath, data, readError_)) {
        unreadable_ = true;
        return;
    }
    std::size_t start = 0;
    const std::size_t n = std::size_t(data.size());
    // A line end at the end of the file adds no empty line after it: for "a=1\r\n" the start moves
    // to 5, the size, and the loop stops. Otherwise the file would grow by a line with each load
    // and save.
    while (start < n) {
        std::size_t end = start;
        while (end < n && data[qsizetype(end)] != '\n') ++end;
        std::string raw(data.constData() + start, end - start);
        // bytes() puts CR LF after each line, so a carriage return kept here would be doubled on
        // saving.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        lines_.push_back(parseLine(std::move(raw)));
        start = end + 1;
    }
}

IniFile::Line IniFile::parseLine(std::string raw) {
    Line line;
    line.raw = std::move(raw);
    // Must come after the move, since the view points into line.raw.
    const std::string_view t = trim(line.raw);
    if (!t.empty() && t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Header;
            // "[ Main ]" has its bracket at 7, so the six bytes from offset 1 are taken and
            // trimmed to "Main".
            line.section = std::string(trim(t.substr(1, close - 1)));
        }
        // A line that opens with "[" but has no "]" ends here too, so it does not become an entry
        // even if it holds "=".
        return line;
    }
    if (!t.empty() && t.front() == ';') return line;  // a comment
    const std::size_t eq = line.raw.find('=');
    if (eq == std::string::npos) return line;
    line.kind = Line::Entry;
    line.key = std::string(trim(std::string_view(line.raw).substr(0, eq)));
    // An offset into the raw line, not the trimmed one: "Key = 5" gives 5. writeString relies on
    // it to keep the text up to and including "=".
    line.valueAt = eq + 1;
    return line;
}

// Returns the entry's index, or the header's index if the section lacks the key, or npos if there
// is no such section. Callers must therefore check the kind of the line they get. For "[A]",
// "x=1", an empty line and "[B]", looking up "y" in "A" returns 0 and sets sectionEnd to 2, so a
// new entry goes above the empty line.
std::size_t IniFile::findEntry(std::string_view section, std::string_view key, std::size_t* sectionEnd) const {
    bool inSection = false;
    std::size_t header = std::string::npos;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Line::Header) {
            if (inSection) break;  // the first section of that name is the one
            inSection = sameName(l.section, section);
            if (inSection) header = i;
            continue;
        }
        if (!inSection) continue;
        if (l.kind == Line::Entry) {
            if (sectionEnd) *sectionEnd = i + 1;
            if (sameName(l.key, key)) return i;
        }
    }
    // In a section without entries the caller's starting 0 is still there, so the place just below
    // the header is used. The caller must set it to 0 beforehand.
    if (sectionEnd && header != std::string::npos && *sectionEnd <= header) *sectionEnd = header + 1;
    return header;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const std::size_t i = findEntry(section, key, nullptr);
    // A header's index means that the section exists without this key. A key with nothing after
    // "=" does have a value, the empty string, so readString returns that and not the fallback.
    if (i == std::string::npos || lines_[i].kind != Line::Entry) return std::nullopt;
    // Blanks around "=" are layout, as every reader of the format takes them:
    // "Word Processor Extension = DOC" names the extension "DOC".
    return std::string(trim(std::string_view(lines_[i].raw).substr(lines_[i].valueAt)));
}

std::string IniFile::readString(std::string_view section, std::string_view key, const std::string& fallback) const {
    const std::optional<std::string> v = value(section, key);
    return v ? v->substr(0, MaxStringLength) : fallback;
}

std::optional<qint32> IniFile::parseInteger(std::string_view text) {
    std::string_view t = trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this branch, stays decimal and fails at the "x".
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return std::nullopt;
    qint64 value = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        // The check after each digit keeps the value far below the 64-bit limit, however long the
        // text is. In decimal it lets 2147483648 through for the sake of "-2147483648"; the last
        // range check refuses it without the minus.
        value = value * base + digit;
        // Hexadecimal may spell a negative 32-bit number ("0xFFFFFFFF").
        if (value > (base == 16 ? qint64(0xFFFFFFFF) : qint64(0x80000000))) return std::nullopt;
    }
    // The 32 bits are taken as they are, so "0xFFFFFFFF" gives -1. With a minus sign the value
    // goes through the range check instead: "-0x10" gives -16.
    if (base == 16 && !negative) return static_cast<qint32>(static_cast<quint32>(value));
    if (negative) value = -value;
    if (value > 0x7FFFFFFF || value < -qint64(0x80000000)) return std::nullopt;
    return static_cast<qint32>(value);
}

qint32 IniFile::readInteger(std::string_view section, std::string_view key, qint32 fallback) const {
    const std::optional<std::string> v = value(section, key);
    if (!v) return fallback;
    return parseInteger(v->substr(0, MaxStringLength)).value_or(fallback);
}

// A number other than 0 is true. Words such as "yes" are not numbers and give the fallback.
bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    const std::optional<std::string> v = value(section, key);
    if (!v) return fallback;
    const std::optional<qint32> n = parseInteger(v->substr(0, MaxStringLength));
    return n ? *n != 0 : fallback;
}

// If a key occurs twice in the section, the first one is changed, which is also the one value()
// finds.
void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t sectionEnd = 0;
    const std::size_t i = findEntry(section, key, &sectionEnd);
    if (i != std::string::npos && lines_[i].kind == Line::Entry) {
        Line& l = lines_[i];
        // The key's spelling and the blanks before "=" stay, those after it go: writing 7 over
        // "Key = 5" gives "Key =7". As the part before the value is unchanged, valueAt remains
        // right.
        l.raw = l.raw.substr(0, l.valueAt) + std::string(value);
        return;
    }
    Line entry = parseLine(std::string(key) + "=" + std::string(value));
    if (i != std::string::npos) {  // the section exists: add at its end
        lines_.insert(lines_.begin() + std::ptrdiff_t(sectionEnd), std::move(entry));
        return;
    }
    // Puts an empty line between sections, but not at the top of an empty list or after a line
    // that is already blank.
    if (!lines_.empty() && !trim(lines_.back().raw).empty()) lines_.push_back(parseLine(""));
    lines_.push_back(parseLine("[" + std::string(section) + "]"));
    // Must follow the header, because findEntry counts an entry to the header above it.
    lines_.push_back(std::move(entry));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, qint32 value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

// The last line gets its CR LF as well, and a file that came with bare line feeds is saved with CR
// LF.
QByteArray IniFile::bytes() const {
    QByteArray out;
    for (const Line& l : lines_) {
        out.append(l.raw.data(), qsizetype(l.raw.size()));
        out.append("\r\n");
    }
    return out;
}

void IniFile::save() const {
    // Replacing a file that could not be read would lose what it held.
    if (unreadable_) throw VxError(("Unable to write to " + path_ + ": the file could not be read").toLocal8Bit().toStdString());
    // The folder is made first, so that a first save works where it does not exist yet.
    storage_->makeFolders(QFile::encodeName(QFileInfo(path_).absolutePath()).toStdString());
    storage_->replaceWhole(QFile::encodeName(path_).toStdString(), bytes());
}

}  // namespace vx
