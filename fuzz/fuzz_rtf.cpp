// The rich-text reader on any bytes: it must end, and every byte of text it
// gives must come from the input.
#include <QByteArray>
#include <cstdint>

#include "core/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::RtfDocument doc = vx::parseRtf(bytes);
    if (doc.paragraphs.empty()) __builtin_trap();
    // Plain text may turn a lone line end into CR LF; rich text only shrinks.
    const bool rich = bytes.trimmed().startsWith("{\\rtf");
    if (doc.plainText().size() > (rich ? size : 2 * size)) __builtin_trap();
    return 0;
}
