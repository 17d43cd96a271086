#include "core/text_split.h"

#include <QFile>
#include <QStringDecoder>
#include <string_view>

#include "core/error.h"
#include "core/storage.h"
#include "core/text.h"

namespace vx {

ImportedText singleByteText(const QString& text) {
    // Through the one conversion of the program, and back for the view: what
    // the paragraph will hold is what the student sees.
    ImportedText out;
    out.text = toQt(fromQt(text));
    out.replaced = out.text != text;
    return out;
}

ImportedText plainFileText(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(body);
    // A single-byte file with letters beyond ASCII is almost never valid
    // UTF-8, so the test tells the two apart.
    if (utf8.hasError()) return ImportedText{toQt(bytes), false};
    return singleByteText(decoded);
}

QString replacedCharactersNotice() {
    return QStringLiteral("Some characters of this text cannot be kept in your paragraph. They are shown as \"?\".");
}

bool IsPlainText(const Storage& storage, const QString& fileName) {
    constexpr qint64 BlockSize = 128;
    constexpr int MaxBlocks = 32;
    QByteArray head;
    std::string error;
    const std::string path = QFile::encodeName(fileName).toStdString();
    if (!storage.readWhole(path, head, error, -1, BlockSize * MaxBlocks))
        throw VxError("Unable to read " + path + ": " + error);
    for (int b = 0; b < MaxBlocks; ++b) {
        const QByteArray block = head.mid(b * BlockSize, BlockSize);
        if (block.size() < BlockSize) break;
        for (char ch : block) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 32 && c != 13 && c != 10) return false;
        }
    }
    return true;
}

ClipboardText cutClipboardText(const QString& text, int limit) {
    if (text.size() <= limit) return {text, ClipboardText::Whole};
    // Searching back from before the text's start would search from its end.
    if (limit <= 0) return {QString(), ClipboardText::AtLimit};
    // Only a full stop ends a sentence, as the splitter has it.
    const qsizetype stop = text.lastIndexOf(QLatin1Char('.'), limit - 1);
    if (stop >= 0) return {text.left(stop + 1), ClipboardText::AtSentence};
    // A blank right after the limit still leaves the last word whole.
    for (qsizetype i = limit; i > 0; --i)
        if (text[i].isSpace()) return {text.left(i), ClipboardText::AtBlank};
    return {text.left(limit), ClipboardText::AtLimit};
}

namespace {

// Blanks and control characters.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// A view, not a copy: a long line is cut into sentences in one pass.
std::string_view trim(std::string_view s) {
    size_t begin = 0, end = s.size();
    while (begin < end && isTrimmed(s[begin])) ++begin;
    while (end > begin && isTrimmed(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

void append(std::string& pending, std::string_view piece) {
    if (!pending.empty()) pending += ' ';
    pending += piece;
}

}  // namespace

SentenceSplit splitSentences(const std::vector<std::string>& lines) {
    SentenceSplit result;
    std::string pending;
    for (const std::string& line : lines) {
        std::string_view rest = trim(line);
        if (rest.empty()) {
            // A run without a full stop is a sentence too, and the lists
            // cannot hold more than their limit of it.
            if (pending.size() > MaxSentenceLength) {
                result.ok = false;
                return result;
            }
            if (!pending.empty()) result.sentences.push_back(pending);
            pending.clear();
            result.sentences.emplace_back();  // paragraph break
            continue;
        }
        while (!rest.empty()) {
            const size_t stop = rest.find('.');
            if (stop == std::string::npos) {
                append(pending, rest);
                // Pending text only grows until it is taken, and a sentence
                // that long is refused when it is: stop reading now.
                if (pending.size() > MaxSentenceLength) {
                    result.ok = false;
                    return result;
                }
                break;
            }
            append(pending, rest.substr(0, stop + 1));
            rest = trim(rest.substr(stop + 1));
            if (pending.size() > MaxSentenceLength) {
                result.ok = false;
                return result;
            }
            result.sentences.push_back(pending);
            pending.clear();
        }
    }
    if (!pending.empty()) {
        if (pending.size() > MaxSentenceLength) {
            result.ok = false;
            return result;
        }
        result.sentences.push_back(pending);
    }
    return result;
}

}  // namespace vx
