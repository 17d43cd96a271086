// The import's plain-text test and sentence splitter on any bytes.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "publishing/textsplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)vx::IsPlainText(QString::fromStdString(vxfuzz::writeInput(data, size)));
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
