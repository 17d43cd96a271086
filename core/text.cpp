/*
 * Converts between the program's single-byte text and QString, one character for each byte. Every
 * toQt form goes through toUnicode and both fromQt forms through fromUnicode. The two share the
 * HighControls table, so a changed entry alters reading and writing together.
 */
#include "core/text.h"

#include <array>

namespace vx {
namespace {

// 0x80-0x9F of Windows-1252; the rest of the 256 bytes equal their Latin-1 code.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t toUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return HighControls[b - 0x80];
    return b;
}

// Codes 0x80 to 0x9F must go to the table search: U+0081 stands in it and returns to byte 0x81,
// while U+0080 does not and becomes "?".
char fromUnicode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

template <typename Bytes>
QString convert(const Bytes& bytes) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

}  // namespace

QString toQt(const std::string& bytes) { return convert(bytes); }
QString toQt(const QByteArray& bytes) { return convert(bytes); }
QString toQt(char byte) { return QString(QChar(toUnicode(static_cast<unsigned char>(byte)))); }

std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the Basic Multilingual Plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        // For a surrogate pair, c still holds the high half, which no table entry matches, so the
        // pair yields its one "?" here.
        out.push_back(fromUnicode(c.unicode()));
    }
    return out;
}

QByteArray fromQtBytes(const QString& text) {
    const std::string s = fromQt(text);
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace vx
