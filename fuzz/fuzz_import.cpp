// The import's plain-text test, the clipboard cut and the sentence splitter
// on any bytes.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_split.h"
#include "fuzz_input.h"
#include "system/system_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)vx::IsPlainText(vx::systemStorage(), QString::fromStdString(vxfuzz::writeInput(data, size)));
    // The clipboard's text cut at a limit the input chooses: always a
    // beginning of the text, never longer than the limit, whole when it fits.
    if (size > 0) {
        const QString clip = QString::fromLatin1(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
        const int limit = data[0];
        const vx::ClipboardText cut = vx::cutClipboardText(clip, limit);
        if (cut.text.size() > limit || !clip.startsWith(cut.text)) __builtin_trap();
        if ((cut.cut == vx::ClipboardText::Whole) != (clip.size() <= limit)) __builtin_trap();
        if (cut.cut == vx::ClipboardText::AtSentence && !cut.text.endsWith(QLatin1Char('.'))) __builtin_trap();
    }
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(char(data[i]));
        }
    }
    lines.push_back(line);
    const vx::SentenceSplit split = vx::splitSentences(lines);
    if (split.ok)
        for (const std::string& s : split.sentences)
            if (s.size() > vx::MaxSentenceLength) __builtin_trap();
    return 0;
}
