#pragma once
// The record file's layout written out by hand, byte by byte, so the tests
// compare the program's files with the layout itself and never with bytes
// the code under test produced.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

namespace layout {

inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Lines 1 to 4: signature, program directory, eleven field lines (type,
// flag, width as raw bytes, then the name), the end-of-table line. A `flag`
// of 0 or more replaces every field's flag byte.
inline std::string headerLines(const std::string& programDir, int flag = -1) {
    struct Field {
        int type, flag, width;
        const char* name;
    };
    // The field lines as the teacher's viewer programs read them.
    static const Field fields[] = {
        {1, 0, 30, "Name"},
        {2, 0, 15, "Class code"},
        {9, 0, 255, "Comment for student"},
        {3, 0, 4, "Date last played"},
        {4, 0, 4, "Total rounds"},
        {5, 0, 4, "Progress"},
        {6, 1, 4, "PT"},
        {10, 1, 255, "Hold"},
        {11, 1, 0, "View student's progress,%SVXViewer.exe"},
        {10, 1, 255, "WP"},
        {11, 1, 0, "View student's finished paragraph,WordPad.exe"},
    };
    std::string h = "Talorin\r\n" + programDir + "\r\n";
    for (const Field& f : fields) h += bytes({f.type, flag < 0 ? f.flag : flag, f.width}) + f.name + "\r\n";
    h += bytes({0, 0, 0}) + "\r\n";
    return h;
}

// The header as discovery writes it: lines 1 to 5, not padded.
inline std::string header(const std::string& programDir, int recordSize = 826) {
    return headerLines(programDir) + std::to_string(recordSize) + "\r\n";
}

inline std::string padded(std::string s, size_t size) {
    s.resize(size, '\0');
    return s;
}

inline std::string counter(const std::string& text, int recordSize = 826) {
    return padded(text, static_cast<size_t>(recordSize));
}

inline std::string text(const std::string& value, size_t width) {
    std::string s = value.substr(0, width);
    s.resize(width, ' ');
    return s;
}

inline std::string number(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return bytes({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int((u >> 24) & 0xFF)});
}

struct Student {
    std::string name{};
    std::string classCode{};
    std::string comment{};
    int32_t date = 0;
    int32_t rounds = 0;
    int32_t progress = 0;
    int32_t pt = 0;
    std::string hold{};
    std::string wp{};
};

// Name at 0 (30), class code at 30 (15), comment at 45 (255), date at 300,
// rounds at 304, progress at 308, PT at 312, hold at 316 (255), WP at 571
// (255); zero bytes from 826 to the record size.
inline std::string record(const Student& s, int recordSize = 826) {
    std::string r = text(s.name, 30) + text(s.classCode, 15) + text(s.comment, 255) + number(s.date) +
                    number(s.rounds) + number(s.progress) + number(s.pt) + text(s.hold, 255) + text(s.wp, 255);
    return padded(r, static_cast<size_t>(recordSize));
}

}  // namespace layout
