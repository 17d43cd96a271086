#include "core/rtf_reader.h"

#include <QFile>
#include <QString>

#include "core/storage.h"
#include "core/text.h"

namespace vx {
namespace {

// Groups nested deeper than this share the innermost state: real files stay
// far below it, and a file of nothing but braces costs no memory.
constexpr int MaxDepth = 200;
// A control word is at most 32 letters, its parameter at most 10 digits;
// longer ones are cut there.
constexpr int MaxWord = 32;
constexpr int MaxDigits = 10;

// Destinations whose content is not text of the document.
const char* const SkippedDestinations[] = {
    "fonttbl",   "colortbl",   "stylesheet", "info",       "pict",          "header",
    "headerl",   "headerr",    "headerf",    "footer",     "footerl",       "footerr",
    "footerf",   "footnote",   "listtable",  "listoverridetable", "rsidtbl", "generator",
    "xmlnstbl",  "themedata",  "colorschememapping", "datastore", "latentstyles",
    "filetbl",   "revtbl",     "fldinst",    "object",     "objdata",       "bkmkstart",
    "bkmkend",   "txe",        "xe",         "tc",         "private",       "comment",
    "author",    "operator",   "title",      "subject",    "keywords",      "doccomm",
    "userprops", "template",   "pgdsctbl",   "mmathPr",    "shp",           "shpinst",
    "nonshppict",
};

// Named characters and their Windows-1252 bytes.
struct NamedChar {
    const char* word;
    char byte;
};
const NamedChar NamedChars[] = {
    {"emdash", '\x97'}, {"endash", '\x96'},    {"lquote", '\x91'},    {"rquote", '\x92'},
    {"ldblquote", '\x93'}, {"rdblquote", '\x94'}, {"bullet", '\x95'}, {"emspace", ' '},
    {"enspace", ' '},  {"qmspace", ' '},
};

struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;
    bool skip = false;   // inside a destination that is not text
    int ucSkip = 1;      // characters standing in for each "\uN"
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    RtfDocument read() {
        doc_.paragraphs.emplace_back();
        while (pos_ < in_.size()) step();
        // A final paragraph mark ends the last paragraph; it does not start
        // an empty one.
        if (doc_.paragraphs.size() > 1 && doc_.paragraphs.back().runs.empty())
            doc_.paragraphs.pop_back();
        return std::move(doc_);
    }

private:
    GroupState& state() { return stack_.back(); }

    void step() {
        const char c = in_[pos_++];
        switch (c) {
        case '{':
            if (int(stack_.size()) < MaxDepth) stack_.push_back(stack_.back());
            else ++overflow_;
            pendingSkip_ = 0;
            return;
        case '}':
            if (overflow_ > 0) --overflow_;
            else if (stack_.size() > 1) stack_.pop_back();
            pendingSkip_ = 0;
            return;
        case '\\':
            control();
            return;
        case '\r':
        case '\n':
            return;  // line ends in the file are not text
        default:
            character(c);
        }
    }

    // A text byte; one of those that stand in for a "\uN" is dropped.
    void character(char c) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (state().skip) return;
        appendText(std::string(1, c));
    }

    void control() {
        if (pos_ >= in_.size()) return;  // a lone backslash at the end
        const char c = in_[pos_];
        if (isLetter(c)) {
            word();
            return;
        }
        ++pos_;
        switch (c) {
        case '\'': {
            // "\'hh": one byte, given in hex; a cut-off or broken one is dropped.
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
                value = value * 16 + hexValue(in_[pos_++]);
                ++digits;
            }
            if (digits == 2) character(char(value));
            return;
        }
        case '*':
            state().skip = true;
            return;
        case '~':
            character('\xA0');
            return;
        case '_':
            character('-');
            return;
        case '-':
            return;  // optional hyphen
        case '\r':
        case '\n':
            paragraph();  // a backslash before a line end is a paragraph mark
            return;
        default:
            character(c);  // "\\", "\{", "\}" and other symbols stand for themselves
        }
    }

    void word() {
        std::string name;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (int(name.size()) < MaxWord) name += in_[pos_];
            ++pos_;
        }
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (digits < MaxDigits) param = param * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
            hasParam = true;
        }
        if (negative) param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiting blank
        apply(name, hasParam, param);
    }

    void apply(const std::string& name, bool hasParam, long long param) {
        const bool on = !hasParam || param != 0;
        for (const char* d : SkippedDestinations)
            if (name == d) {
                state().skip = true;
                return;
            }
        for (const NamedChar& n : NamedChars)
            if (name == n.word) {
                character(n.byte);
                return;
            }
        if (name == "bin") {
            // Binary data: its bytes are skipped unread.
            const long long n = hasParam && param > 0 ? param : 0;
            pos_ += qsizetype(qMin<long long>(n, in_.size() - pos_));
            return;
        }
        if (name == "u" && hasParam) {
            unicode(param);
            return;
        }
        if (state().skip) return;
        if (name == "par" || name == "sect" || name == "page") paragraph();
        else if (name == "line") character('\n');
        else if (name == "tab") character('\t');
        else if (name == "b") state().bold = on;
        else if (name == "i") state().italic = on;
        else if (name == "ul") state().underline = on;
        else if (name == "ulnone") state().underline = false;
        else if (name == "fs") state().halfPoints = hasParam && param > 0 && param < 3276 ? int(param) : 0;
        else if (name == "plain") {
            state().bold = state().italic = state().underline = false;
            state().halfPoints = 0;
        } else if (name == "uc" && hasParam && param >= 0 && param < 100) {
            state().ucSkip = int(param);
        }
    }

    void unicode(long long n) {
        // "\uN" gives N as a signed 16-bit number; the characters after it
        // are the fallback for readers that do not know it.
        if (n < 0) n += 65536;
        const bool skipping = state().skip;
        pendingSkip_ = 0;
        if (!skipping && n > 0 && n <= 0xFFFF) {
            const std::string bytes = fromQt(QString(QChar(char16_t(n))));
            appendText(bytes);
        }
        pendingSkip_ = state().ucSkip;
    }

    void paragraph() {
        pendingSkip_ = 0;
        if (state().skip) return;
        doc_.paragraphs.emplace_back();
    }

    void appendText(const std::string& text) {
        const GroupState& s = state();
        RtfRun run;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        run.halfPoints = s.halfPoints;
        auto& runs = doc_.paragraphs.back().runs;
        if (!runs.empty() && runs.back().sameStyle(run)) {
            runs.back().text += text;
            return;
        }
        run.text = text;
        runs.push_back(std::move(run));
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    std::vector<GroupState> stack_{GroupState{}};
    int overflow_ = 0;
    int pendingSkip_ = 0;
    RtfDocument doc_;
};

RtfDocument plainTextDocument(const QByteArray& bytes) {
    RtfDocument doc;
    std::string line;
    auto flush = [&] {
        RtfParagraph p;
        if (!line.empty()) p.runs.push_back(RtfRun{line});
        doc.paragraphs.push_back(std::move(p));
        line.clear();
    };
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            flush();
        } else {
            line += c;
        }
    }
    if (!line.empty() || doc.paragraphs.empty()) flush();
    return doc;
}

}  // namespace

std::string RtfParagraph::text() const {
    std::string t;
    for (const RtfRun& r : runs) t += r.text;
    return t;
}

std::string RtfDocument::plainText() const {
    std::string t;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) t += "\r\n";
        t += paragraphs[i].text();
    }
    return t;
}

RtfDocument parseRtf(const QByteArray& bytes) {
    if (!bytes.trimmed().startsWith("{\\rtf")) return plainTextDocument(bytes);
    return Reader(bytes).read();
}

std::optional<RtfDocument> readRtfFile(const Storage& storage, const QString& path) {
    QByteArray bytes;
    std::string error;
    if (!storage.readWhole(QFile::encodeName(path).toStdString(), bytes, error)) return std::nullopt;
    return parseRtf(bytes);
}

}  // namespace vx
