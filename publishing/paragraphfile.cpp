#include "publishing/paragraphfile.h"

namespace vx {

namespace {

bool forbiddenInFileName(unsigned char c) {
    // Separators, and what the shared drives of a school refuse in names.
    return c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
           c == '>' || c == '|';
}

std::string fileNamePart(const std::string& text) {
    std::string part = text;
    for (char& c : part)
        if (forbiddenInFileName(static_cast<unsigned char>(c))) c = '_';
    return part;
}

}  // namespace

std::string paragraphFilePath(const std::string& recordDir, const std::string& name, const std::string& classCode,
                              const std::string& extension) {
    const size_t slash = recordDir.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : recordDir.substr(0, slash + 1);
    return dir + fileNamePart(name) + fileNamePart(classCode) + "." + fileNamePart(extension);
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
