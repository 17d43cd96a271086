#pragma once
// Single-byte text (Windows-1252) is what every file of the program holds.
// Text becomes a QString only where a widget shows it, through these two calls.
#include <QByteArray>
#include <QString>
#include <string>

namespace vx {

// Every one of the 256 bytes maps to one character; the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same number so that a round trip keeps them.
QString toQt(const std::string& bytes);
QString toQt(const QByteArray& bytes);
QString toQt(char byte);

// A character with no single-byte form becomes "?".
std::string fromQt(const QString& text);
QByteArray fromQtBytes(const QString& text);

// The pilcrow that marks a paragraph break in the lists.
constexpr unsigned char ParagraphMarkerByte = 0xB6;

}  // namespace vx
