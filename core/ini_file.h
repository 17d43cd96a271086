#pragma once
// Sectioned key-value settings files (Game.ini, Talorin.ini): "[Section]"
// header lines followed by "key=value" lines. Sections and keys are found
// without regard to case (ASCII); values are read without the blanks and tabs
// around them, and otherwise byte for byte. Lines the
// program does not understand (comments, blank lines) survive a rewrite.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Storage;

class IniFile {
public:
    // Opens the store on path and reads the file from `storage` when it
    // exists; opening never creates it. The storage is kept for save() and
    // must outlive the store.
    IniFile(const Storage& storage, const QString& path);

    const QString& path() const { return path_; }
    // The file existed when the store was opened.
    bool existed() const { return existed_; }
    // Why the file that exists could not be read ("it is not a regular
    // file"); empty when it was read or is missing.
    const std::string& readError() const { return readError_; }

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // A value is read up to its first 1023 bytes.
    std::string readString(std::string_view section, std::string_view key, const std::string& fallback) const;
    // Decimal, or hexadecimal after "0x"/"0X"; the fallback when the key is
    // missing or its value is not such a number.
    qint32 readInteger(std::string_view section, std::string_view key, qint32 fallback) const;
    // True for a number other than zero, false for zero, else the fallback.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Changes the store in memory; save() writes it.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, qint32 value);
    void writeBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

    // Writes the whole file through a temporary file, creating its folder
    // when needed. Throws VxError "Unable to write to <path>: reason".
    void save() const;
    // The file as save() would write it (lines end in CR LF).
    QByteArray bytes() const;

    static std::optional<qint32> parseInteger(std::string_view text);
    static constexpr std::size_t MaxStringLength = 1023;

private:
    struct Line {
        std::string raw;      // the line as read or written, without its line end
        std::string section;  // for a header: its name
        std::string key;      // for an entry: its key (trimmed)
        std::size_t valueAt = 0;
        enum Kind { Other, Header, Entry } kind = Other;
    };
    static Line parseLine(std::string raw);
    // Index of the entry line, or of the header line for a section with no
    // such key (npos when the section is missing).
    std::size_t findEntry(std::string_view section, std::string_view key, std::size_t* sectionEnd) const;

    const Storage* storage_;
    QString path_;
    bool existed_ = false;
    bool unreadable_ = false;
    std::string readError_;
    std::vector<Line> lines_;
};

}  // namespace vx
