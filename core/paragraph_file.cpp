#include "core/paragraph_file.h"

#include "core/hold_file.h"

namespace vx {

std::string paragraphFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode,
                              const std::string& extension) {
    // The hold file's stem, so that no two students share a saved paragraph
    // either; the extension is the teacher's, kept as set.
    return recordFolder(recordDir) + studentFileStem(name, classCode) + "." + fileNamePart(extension);
}

QByteArray paragraphFileBytes(const std::string& text) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(text.size() + 2));
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // A CR LF or a lone CR in the text is one line end.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            bytes += "\r\n";
        } else if (c == '\n') {
            bytes += "\r\n";
        } else {
            bytes += c;
        }
    }
    bytes += "\r\n";
    return bytes;
}

}  // namespace vx
