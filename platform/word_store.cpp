#include "platform/word_store.h"

#include <QFile>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace vx {

namespace {

// The last newline of the `n` bytes at `s`, or null.
const char* lastNewline(const char* s, int n) {
#ifdef __GLIBC__
    return static_cast<const char*>(memrchr(s, '\n', size_t(n)));
#else
    while (n-- > 0)
        if (s[n] == '\n') return s + n;
    return nullptr;
#endif
}

// Marks the flags of a capitalised form (see readDic()).
constexpr char OnlyUpperCase = '\x01';
// One line in so many is sampled for the search.
constexpr int SampleEvery = 32;
// The most bytes a line of the block is said to share with the one before:
// the count is at most one byte.
constexpr int MostShared = 255;
// A coded line's first byte (see WordStore::dic_): whether an index of the
// flag table follows, the bytes shared (15 for a byte after it that holds
// them) and the length of the rest (7 for more after them).
constexpr int FlagsMark = 0x80;
// Indexes of the flag table below this are one byte; up to TwoByteIndexes
// two, the first of them the high part from OneByteIndexes on; the others a
// byte 0xFF and four bytes.
constexpr quint32 OneByteIndexes = 0xE0;
constexpr quint32 TwoByteIndexes = OneByteIndexes + (0xFF - OneByteIndexes) * 256;
// The most bytes a coded line has before the rest of its word.
constexpr int LongestHead = 1 + 1 + 5 + 5;

// One coded line of the block, read from its first byte.
struct CodedLine {
    int shared = 0, restLength = 0;
    // The index of its flag set, or -1 for none.
    qint64 flags = -1;
    const char* rest = nullptr;
    // The next line's first byte.
    const char* end = nullptr;
};

CodedLine decode(const char* p) {
    CodedLine c;
    const quint8 head = quint8(*p++);
    c.shared = (head >> 3) & 15;
    if (c.shared == 15) c.shared = quint8(*p++);
    c.restLength = head & 7;
    if (c.restLength == 7)
        for (int shift = 0;; shift += 7) {
            const quint8 b = quint8(*p++);
            c.restLength += int(b & 0x7F) << shift;
            if (b < 0x80) break;
        }
    if (head & FlagsMark) {
        const quint8 b = quint8(*p++);
        if (b < OneByteIndexes) {
            c.flags = b;
        } else if (b < 0xFF) {
            c.flags = OneByteIndexes + ((b - OneByteIndexes) << 8 | quint8(*p++));
        } else {
            quint32 index;
            std::memcpy(&index, p, 4);
            p += 4;
            c.flags = index;
        }
    }
    c.rest = p;
    c.end = p + c.restLength;
    return c;
}
// The room before the .dic's lines while they are read and sorted, into
// which the front coding may write ahead of them (see readDic()).
constexpr int FrontRoom = 256;
// Longer words that could still be made of a stem and affixes are left to
// Hunspell, which has a limit of its own.
constexpr int LongestWord = 60;

enum CaseType { NoCapital, InitialCapital, AllCapitals, MixedInitialCapital, MixedCapitals };

// Character by character, as Hunspell changes case (no "SS" for a sharp s).
QString lowered(const QString& s) {
    QString out = s;
    for (QChar& c : out) c = c.toLower();
    return out;
}

QString capitalised(const QString& s) {
    QString out = s;
    if (!out.isEmpty()) out[0] = out[0].toUpper();
    return out;
}

CaseType caseType(const QString& s) {
    int capitals = 0, neutral = 0;
    for (QChar c : s) {
        if (c != c.toLower()) ++capitals;
        if (c.toUpper() == c.toLower()) ++neutral;
    }
    if (capitals == 0) return NoCapital;
    const bool first = s[0] != s[0].toLower();
    if (capitals == 1 && first) return InitialCapital;
    if (capitals == s.size() || capitals + neutral == s.size()) return AllCapitals;
    if (capitals > 1 && first) return MixedInitialCapital;
    return MixedCapitals;
}

QList<QByteArray> fieldsOf(const QByteArray& line) { return line.simplified().split(' '); }

bool isWordCharacter(QChar c) { return c.isLetter() || c.isMark() || c == QLatin1Char('\''); }

}  // namespace

WordStore::~WordStore() = default;

bool WordStore::Affix::conditionHolds(const QString& root) const {
    const int n = int(condition.size());
    if (root.size() < n) return false;
    const int from = prefix ? 0 : int(root.size()) - n;
    for (int i = 0; i < n; ++i) {
        const Atom& a = condition[size_t(i)];
        if (a.any) continue;
        if (a.chars.contains(root[from + i]) == a.negated) return false;
    }
    return true;
}

QByteArray WordStore::bytes(const QString& s) const { return utf8_ ? s.toUtf8() : s.toLatin1(); }

QString WordStore::text(const char* s, int n) const {
    return utf8_ ? QString::fromUtf8(s, n) : QString::fromLatin1(s, n);
}

std::unique_ptr<WordStore> WordStore::open(const QString& affPath, const QString& dicPath) {
    // Both are read whole into buffers of their own: QFile's is not needed.
    QFile aff(affPath), dic(dicPath);
    if (!aff.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !dic.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    std::unique_ptr<WordStore> store(new WordStore);
    {
        // A short read would pass for a dictionary with fewer rules, and its
        // right words would be marked wrong: Hunspell reads such a file instead.
        const QByteArray rules = aff.readAll();
        if (aff.error() != QFileDevice::NoError || !store->readAff(rules)) return nullptr;
    }
    // Read at its size (readAll() would grow a buffer to a fifth more), after
    // the front coding's room and with room for the capitalised forms that
    // loading adds and a last newline.
    const qint64 size = dic.size();
    const qint64 limit = (qint64(1) << 31) - 1;
    if (size <= 0 || size >= limit - FrontRoom) return nullptr;
    store->dic_ = QByteArray(std::min(FrontRoom + size + size / 64 + 64, limit), Qt::Uninitialized);
    if (dic.read(store->dic_.data() + FrontRoom, size) != size || !store->readDic(int(size))) return nullptr;
    return store;
}

bool WordStore::readAff(const QByteArray& aff) {
    // What only the suggestions or compounding use, and what changes nothing
    // for words of letters alone.
    static const char* const ignored[] = {
        "TRY", "KEY", "REP", "MAP", "PHONE", "NOSUGGEST", "WORDCHARS", "OCONV", "NAME", "VERSION", "HOME", "LANG",
        "MAXNGRAMSUGS", "MAXCPDSUGS", "MAXDIFF", "ONLYMAXDIFF", "NOSPLITSUGS", "SUGSWITHDOTS", "FORCEUCASE",
        "COMPOUNDMIN", "COMPOUNDWORDMAX", "COMPOUNDSYLLABLE", "SYLLABLENUM", "CHECKCOMPOUNDDUP",
        "CHECKCOMPOUNDREP", "CHECKCOMPOUNDCASE", "CHECKCOMPOUNDTRIPLE", "SIMPLIFIEDTRIPLE", "CHECKCOMPOUNDPATTERN",
        "COMPOUNDPERMITFLAG", "COMPOUNDFORBIDFLAG", "COMPOUNDROOT", "WARN", "SUBSTANDARD"};
    QByteArray encoding = "ISO8859-1";
    char affixFlag = 0;
    int affixLeft = 0, compoundRulesLeft = -1;
    bool affixPrefix = false, affixCross = false;
    for (const QByteArray& raw : aff.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> f = fieldsOf(line);
        const QByteArray& key = f[0];
        auto flagOf = [&](char* into) {
            if (f.size() < 2 || f[1].size() != 1) return false;
            *into = f[1][0];
            return true;
        };
        if (key == "PFX" || key == "SFX") {
            const bool prefix = key == "PFX";
            if (affixLeft == 0) {
                bool number = false;
                if (f.size() < 4 || f[1].size() != 1) return false;
                affixLeft = f[3].toInt(&number);
                if (!number || affixLeft < 0) return false;
                affixFlag = f[1][0];
                affixPrefix = prefix;
                affixCross = f[2] == "Y";
                continue;
            }
            if (prefix != affixPrefix || f.size() < 4 || f[1].size() != 1 || f[1][0] != affixFlag) return false;
            --affixLeft;
            Affix a;
            a.prefix = prefix;
            a.flag = affixFlag;
            a.crossProduct = affixCross;
            // Continuation classes ("ing/X") are Hunspell's to follow.
            if (f[3].contains('/')) return false;
            a.strip = f[2] == "0" ? QString() : text(f[2].constData(), int(f[2].size()));
            a.append = f[3] == "0" ? QString() : text(f[3].constData(), int(f[3].size()));
            const QString condition = f.size() > 4 ? text(f[4].constData(), int(f[4].size())) : QStringLiteral(".");
            if (condition != QLatin1String(".")) {
                for (int i = 0; i < condition.size(); ++i) {
                    Atom atom;
                    if (condition[i] == QLatin1Char('.')) {
                        atom.any = true;
                    } else if (condition[i] == QLatin1Char('[')) {
                        const int close = int(condition.indexOf(QLatin1Char(']'), i));
                        if (close < 0) return false;
                        atom.chars = condition.mid(i + 1, close - i - 1);
                        if (atom.chars.startsWith(QLatin1Char('^'))) {
                            atom.negated = true;
                            atom.chars.remove(0, 1);
                        }
                        i = close;
                    } else {
                        atom.chars = condition[i];
                    }
                    a.condition.push_back(atom);
                }
            }
            (prefix ? prefixes_ : suffixes_).push_back(a);
        } else if (affixLeft > 0) {
            return false;  // fewer rules than the header said
        } else if (key == "SET") {
            if (f.size() < 2) return false;
            encoding = f[1].toUpper();
        } else if (key == "KEEPCASE") {
            if (!flagOf(&keepCase_)) return false;
        } else if (key == "FORBIDDENWORD") {
            if (!flagOf(&forbidden_)) return false;
        } else if (key == "NEEDAFFIX" || key == "PSEUDOROOT") {
            if (!flagOf(&needAffix_)) return false;
        } else if (key == "ONLYINCOMPOUND") {
            if (!flagOf(&onlyInCompound_)) return false;
            compoundFlags_ += onlyInCompound_;
        } else if (key == "COMPOUNDFLAG" || key == "COMPOUNDBEGIN" || key == "COMPOUNDMIDDLE" || key == "COMPOUNDEND" ||
                   key == "COMPOUNDLAST" || key == "COMPOUNDFIRST") {
            char flag = 0;
            if (!flagOf(&flag)) return false;
            compoundFlags_ += flag;
        } else if (key == "COMPOUNDRULE") {
            if (f.size() < 2) return false;
            if (compoundRulesLeft <= 0) {
                compoundRulesLeft = f[1].toInt();
                continue;
            }
            --compoundRulesLeft;
            for (char c : f[1]) {
                if (c == '(') return false;  // long flags
                if (c != '*' && c != '?') compoundFlags_ += c;
            }
        } else if (key == "ICONV") {
            if (f.size() == 2) continue;  // the count
            if (f.size() < 3) return false;
            const QString from = text(f[1].constData(), int(f[1].size()));
            const QString to = text(f[2].constData(), int(f[2].size()));
            for (const QString& s : {from, to})
                if (s.contains(QLatin1Char('_')) || s.contains(QLatin1Char('^')) || s.contains(QLatin1Char('$')))
                    return false;
            inputConversions_.emplace_back(from, to);
        } else if (key == "BREAK") {
            if (f.size() < 2) return false;
            // Break points between words of letters would split them.
            for (QChar c : text(f[1].constData(), int(f[1].size())))
                if (c != QLatin1Char('^') && c != QLatin1Char('$') && isWordCharacter(c)) return false;
        } else if (key == "LANG") {
            if (f.size() > 1 && (f[1].startsWith("tr") || f[1].startsWith("az") || f[1].startsWith("crh") ||
                                 f[1].startsWith("hu")))
                return false;  // their own case rules
        } else if (std::none_of(std::begin(ignored), std::end(ignored), [&](const char* k) { return key == k; })) {
            return false;
        }
    }
    if (affixLeft > 0) return false;
    utf8_ = encoding == "UTF-8";
    if (!utf8_ && encoding != "ISO8859-1" && encoding != "ISO-8859-1") return false;
    // The longest conversion first where several start alike.
    std::stable_sort(inputConversions_.begin(), inputConversions_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Affixes that add nothing are tried first, as Hunspell does.
    for (auto* list : {&prefixes_, &suffixes_})
        std::stable_partition(list->begin(), list->end(), [](const Affix& a) { return a.append.isEmpty(); });
    return true;
}

namespace {

// The byte order of the words of two lines ("word/flags\n"), read up to
// their ends.
int compareLines(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const bool aEnd = *a == '/' || *a == '\n', bEnd = *b == '/' || *b == '\n';
        if (aEnd || bEnd) return int(bEnd) - int(aEnd);
        if (*a != *b) return int(quint8(*a)) - int(quint8(*b));
    }
}

// How many first bytes two lines share, and whether their words are the
// same (as compareLines() finds them equal).
int sharedBytes(const char* a, const char* b, bool* sameWord) {
    int i = 0;
    bool slash = false;
    for (; a[i] == b[i] && a[i] != '\n'; ++i) slash = slash || a[i] == '/';
    *sameWord = slash || a[i] == b[i] || ((a[i] == '/' || a[i] == '\n') && (b[i] == '/' || b[i] == '\n'));
    return i;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Strings of bytes each held once, numbered in the order they came, and
// found by their bytes.
struct ByteStrings {
    QByteArray text;
    // Where each starts in `text`, and the end of the last.
    std::vector<quint32> starts{0};
    // An index + 1 in each place, 0 for none.
    std::vector<quint32> places = std::vector<quint32>(1024, 0);

    static quint32 hash(const char* s, int n) {
        quint32 h = 2166136261u;
        for (int i = 0; i < n; ++i) h = (h ^ quint8(s[i])) * 16777619u;
        return h;
    }
    quint32 index(const char* s, int n) {
        const size_t mask = places.size() - 1;
        for (size_t at = hash(s, n) & mask;; at = (at + 1) & mask) {
            if (places[at] != 0) {
                const quint32 index = places[at] - 1;
                const quint32 from = starts[index];
                if (int(starts[index + 1] - from) == n && std::equal(s, s + n, text.constData() + from)) return index;
                continue;
            }
            text.append(s, n);
            starts.push_back(quint32(text.size()));
            const quint32 index = quint32(starts.size() - 2);
            places[at] = index + 1;
            if (starts.size() * 2 > places.size()) {
                std::vector<quint32> grown(places.size() * 2, 0);
                for (quint32 place : places) {
                    if (place == 0) continue;
                    const quint32 from = starts[place - 1];
                    size_t to = hash(text.constData() + from, int(starts[place] - from));
                    while (grown[to & (grown.size() - 1)] != 0) ++to;
                    grown[to & (grown.size() - 1)] = place;
                }
                places.swap(grown);
            }
            return index;
        }
    }
};

}  // namespace

bool WordStore::readDic(int size) {
    // The lines are cleaned in place, each moved down over what was cut
    // from the ones before it. A .dic is nearly in the order of its words:
    // the lines that keep to it stay in the block; the few below the
    // greatest word so far and the capitalised forms are set aside, sorted,
    // and merged back into the block from its end. The block holds the file
    // and a little more, so the words are never held twice.
    char* d = dic_.data() + FrontRoom;
    int run = 0;  // the end of the lines kept in order
    int greatest = -1, greatestLength = 0;
    QByteArray aside;
    // Where each line set aside starts in `aside`.
    std::vector<quint32> asideStarts;
    const qint64 limit = (qint64(1) << 31) - 1;
    int lines = 0, longestStem = 0;
    bool first = true;
    bool compounding[256] = {};
    for (char c : compoundFlags_) compounding[quint8(c)] = true;
    for (int at = 0; at < size;) {
        const char* nl = static_cast<const char*>(std::memchr(d + at, '\n', size_t(size - at)));
        const int next = nl ? int(nl - d) + 1 : size;
        const char* s = d + at;
        int n = next - at - (nl ? 1 : 0);
        at = next;
        if (n > 0 && s[n - 1] == '\r') --n;
        if (first) {  // the word count
            first = false;
            continue;
        }
        if (n == 0 || s[0] == '\t') continue;
        // Morphological fields: after a tab, or after blanks before "xx:"
        // (where a line starts so, it is kept). One look at each byte finds
        // where they start and the first slash after the first byte.
        int cut = -1, slashAt = -1;
        bool colons = true;
        for (int i = 0; i < n; ++i) {
            const char c = s[i];
            if (c != '/' && c != ':' && c != '\t') continue;
            if (c == '/') {
                if (slashAt < 0 && i > 0) slashAt = i;
            } else if (c == '\t') {
                if (cut < 0 || i < cut) cut = i;
                break;
            } else if (colons && i > 3 && blank(s[i - 3])) {
                int p = i - 3;
                while (p > 0 && blank(s[p - 1])) --p;
                colons = false;
                if (p > 0) {
                    cut = p;
                    break;
                }
            }
        }
        if (cut >= 0) n = cut;
        // "\/" is a slash of the word, and so is a slash at the start: such a
        // word is never one of letters, and is left out.
        const char* slash = slashAt > 0 && slashAt < n ? s + slashAt : nullptr;
        if (n == 0 || s[0] == '/' || (slash && slash[-1] == '\\')) continue;
        const int wordLength = slash ? int(slash - s) : n;
        const char* flags = slash ? slash + 1 : s + n;
        const int flagCount = int(s + n - flags);
        // Compounding is left out: it must not be able to make a word of
        // letters, as with the numbers ("21st") of the English dictionaries.
        if (std::any_of(flags, flags + flagCount, [&](char c) { return compounding[quint8(c)]; }) &&
            std::none_of(s, s + wordLength, [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // Hunspell's hidden form: "McDonald" or "NASA" with affixes is known
        // as "Mcdonald" or "Nasa", for "MCDONALD" and "NASA'S".
        // Most stems are in small letters: only the others need decoding.
        QByteArray form;
        if (std::any_of(s, s + wordLength, [](char c) { return (c >= 'A' && c <= 'Z') || (c & 0x80); })) {
            const QString w = text(s, wordLength);
            const CaseType type = caseType(w);
            if ((type == MixedCapitals || type == MixedInitialCapital || (type == AllCapitals && flagCount > 0)) &&
                !(forbidden_ && std::memchr(flags, forbidden_, size_t(flagCount))))
                form = bytes(capitalised(lowered(w))) + '/' + QByteArray(flags, flagCount) + OnlyUpperCase + '\n';
        }
        longestStem = std::max(longestStem, wordLength);
        if (greatest < 0 || compare(s, wordLength, d + greatest, greatestLength) >= 0) {
            // Never over a line still to be read: cleaning only shortens.
            std::memmove(d + run, s, size_t(n));
            d[run + n] = '\n';
            greatest = run;
            greatestLength = wordLength;
            run += n + 1;
        } else {
            asideStarts.push_back(quint32(aside.size()));
            aside.append(s, n).append('\n');
        }
        if (!form.isEmpty()) {
            asideStarts.push_back(quint32(aside.size()));
            aside += form;
            ++lines;
        }
        if (FrontRoom + run + aside.size() >= limit) return false;
        ++lines;
    }
    auto longest = [](const std::vector<Affix>& list) {
        int n = 0;
        for (const Affix& a : list) n = std::max(n, int(a.append.size()));
        return n;
    };
    // A stem's bytes are at least its characters.
    longestDerived_ = longestStem + longest(prefixes_) + longest(suffixes_);

    // The lines set aside in the order of their words, the stems of one
    // word in the order of the file (that of their starts), as Hunspell reads
    // them; a line of the block spelt alike comes before them, as it came
    // before them in the file. (Of the forms, only one where no stem is
    // spelt alike is kept.)
    const char* a = aside.constData();
    std::sort(asideStarts.begin(), asideStarts.end(), [a](quint32 x, quint32 y) {
        const int c = compareLines(a + x, a + y);
        return c != 0 ? c < 0 : x < y;
    });
    int total = run + int(aside.size());
    // More forms than the room left beside the file: the block grows.
    if (FrontRoom + total > dic_.size()) dic_.resize(FrontRoom + total);
    d = dic_.data() + FrontRoom;
    int out = total;
    for (size_t k = asideStarts.size(); k-- > 0;) {
        const char* line = a + asideStarts[k];
        const int length = int(static_cast<const char*>(std::memchr(line, '\n', size_t(a + aside.size() - line))) - line) + 1;
        // The lines of the block with greater words move up past it.
        int keep = run;
        while (keep > 0) {
            const char* newline = lastNewline(d, keep - 1);
            const int start = newline ? int(newline - d) + 1 : 0;
            if (compareLines(d + start, line) <= 0) break;
            keep = start;
        }
        std::memmove(d + out - (run - keep), d + keep, size_t(run - keep));
        out -= run - keep;
        run = keep;
        out -= length;
        std::memcpy(d + out, line, size_t(length));
    }
    QByteArray().swap(aside);
    std::vector<quint32>().swap(asideStarts);

    // As Hunspell keeps them: a capitalised form only where no stem and no
    // earlier form is spelt like it. The lines kept are written coded (see
    // dic_) from the buffer's start, each SampleEvery-th whole and sampled,
    // and their flags named by their place in the flag table. A line takes
    // more coded than as read only by a few bytes of lengths and index where
    // it shares nothing with the line before and names no or few flags; the
    // room before the lines covers many of those, and where the coded lines
    // could still reach the ones to read, those move up first.
    samples_.reserve(size_t(lines / SampleEvery + 1));
    // The sets of flags the block names: those of a line in the order of
    // their bytes, the mark of a capitalised form last.
    ByteStrings sets;
    QByteArray set;
    auto setIndex = [&](const char* flags, int n, bool form) {
        set = QByteArray(flags, n - (form ? 1 : 0));
        // Left as they are where their order would end them in what reads
        // as the mark.
        if (std::none_of(set.begin(), set.end(), [](char c) { return quint8(c) <= OnlyUpperCase; })) {
            std::sort(set.begin(), set.end(), [](char x, char y) { return quint8(x) < quint8(y); });
            set.resize(std::unique(set.begin(), set.end()) - set.begin());
        }
        if (form) set += OnlyUpperCase;
        return sets.index(set.constData(), int(set.size()));
    };
    // The sets of the flags met last, found without reading them again.
    struct Recent {
        quint64 key = 0;
        quint32 set = 0;
    };
    constexpr int RecentBits = 10;
    std::vector<Recent> recent(size_t(1) << RecentBits);
    int written = 0, count = 0;
    // The lines' places are in locals of their own, which the bytes written
    // cannot change.
    auto nextLine = [](const char* d, int at, int total) {
        return int(static_cast<const char*>(std::memchr(d + at, '\n', size_t(total - at))) - d) + 1;
    };
    auto isForm = [](const char* d, int next) { return d[next - 2] == OnlyUpperCase; };
    // What the group's first line shares with the line before it, found
    // with the groups: every line of a group shares as much with the next
    // word's line, the one kept last too.
    int before = -1;
    for (int group = 0; group < total;) {
        int first = nextLine(d, group, total);
        int last = group, end = first, after = -1, groupLines = 1;
        bool anyStem = !isForm(d, end);
        while (end < total) {
            bool same = false;
            const int shared = sharedBytes(d + last, d + end, &same);
            if (!same) {
                after = shared;
                break;
            }
            last = end;
            end = nextLine(d, end, total);
            ++groupLines;
            anyStem = anyStem || !isForm(d, end);
        }
        // A line coded takes at most LongestHead bytes more than it had.
        const qint64 need = qint64(LongestHead) * groupLines;
        if (written + need > FrontRoom + group) {
            const qint64 move = std::max<qint64>({need, 4096, (total - group) / 8});
            if (FrontRoom + total + move >= limit) return false;
            if (FrontRoom + total + move > dic_.size()) dic_.resize(FrontRoom + total + move);
            d = dic_.data() + FrontRoom;
            std::memmove(d + group + move, d + group, size_t(total - group));
            group += int(move);
            first += int(move);
            end += int(move);
            total += int(move);
        }
        char* const coded = dic_.data();
        bool keptForm = false, keptAny = false;
        int keptLength = 0;
        for (int at = group; at < end;) {
            const int next = at == group ? first : nextLine(d, at, total);
            const bool form = isForm(d, next);
            if (!form || !(anyStem || keptForm)) {
                keptForm = keptForm || form;
                char* const line = d + at;
                const int n = next - at - 1;
                // The word ends past what it shares with the word before, or
                // where the group's word ended.
                int wordLength = keptAny ? keptLength : std::max(before, 0);
                while (wordLength < n && line[wordLength] != '/') ++wordLength;
                keptLength = wordLength;
                const bool slash = wordLength < n;
                const char* const flags = line + wordLength + 1;
                const int flagCount = slash ? n - wordLength - 1 : 0;
                int shared = 0;
                if (count++ % SampleEvery == 0)
                    samples_.push_back(quint32(written));
                else if (keptAny)
                    shared = std::min(wordLength, MostShared);
                else if (before >= 0)
                    shared = std::min(before, MostShared);
                keptAny = true;
                const int rest = wordLength - shared;
                // Written where it goes, or first aside where the head could
                // reach the rest of the word before it moves.
                char head[LongestHead];
                const bool ahead = coded + written + LongestHead + rest <= line + shared;
                char* h = ahead ? coded + written : head;
                *h++ = char((flagCount == 0 ? 0 : FlagsMark) | std::min(shared, 15) << 3 | std::min(rest, 7));
                if (shared >= 15) *h++ = char(shared);
                if (rest >= 7)
                    for (quint32 v = quint32(rest - 7);; v >>= 7) {
                        *h++ = char(v < 0x80 ? v : (v & 0x7F) | 0x80);
                        if (v < 0x80) break;
                    }
                if (flagCount > 0) {
                    quint32 index;
                    if (flagCount < 8 && flags + 8 <= d + total) {
                        // Flags of a few bytes, as most are, by a number
                        // made of them and their count.
                        const quint64 key = (qFromLittleEndian<quint64>(flags) & ((quint64(1) << 8 * flagCount) - 1)) |
                                            quint64(flagCount) << 56;
                        Recent& r = recent[(key * 0x9E3779B97F4A7C15ull) >> (64 - RecentBits)];
                        if (r.key != key) {
                            r.key = key;
                            r.set = setIndex(flags, flagCount, form);
                        }
                        index = r.set;
                    } else {
                        index = setIndex(flags, flagCount, form);
                    }
                    if (index < OneByteIndexes) {
                        *h++ = char(index);
                    } else if (index < TwoByteIndexes) {
                        *h++ = char(OneByteIndexes + ((index - OneByteIndexes) >> 8));
                        *h++ = char((index - OneByteIndexes) & 0xFF);
                    } else {
                        *h++ = '\xFF';
                        std::memcpy(h, &index, 4);
                        h += 4;
                    }
                }
                if (ahead) {
                    std::memcpy(h, line + shared, size_t(rest));
                    written = int(h + rest - coded);
                } else {
                    const int headLength = int(h - head);
                    std::memmove(coded + written + headLength, line + shared, size_t(rest));
                    std::memcpy(coded + written, head, size_t(headLength));
                    written += headLength + rest;
                }
            }
            at = next;
        }
        before = after;
        group = end;
    }
    // Shrunk where it lies (a smaller block is not copied).
    dic_.resize(written);
    dic_.squeeze();
    sets.text.squeeze();
    sets.starts.shrink_to_fit();
    flagText_.swap(sets.text);
    flagStarts_.swap(sets.starts);
    return true;
}

int WordStore::compare(const char* a, int an, const char* b, int bn) {
    const int c = std::memcmp(a, b, size_t(std::min(an, bn)));
    return c != 0 ? c : an - bn;
}

std::vector<WordStore::Stem> WordStore::stems(const QString& word) const {
    std::vector<Stem> out;
    const QByteArray key = bytes(word);
    const char* const k = key.constData();
    const int kn = int(key.size());
    auto found = [&](qint64 index) {
        Stem s;
        const char* flags = flagText_.constData() + (index < 0 ? 0 : flagStarts_[size_t(index)]);
        const int n = index < 0 ? 0 : int(flagStarts_[size_t(index) + 1] - flagStarts_[size_t(index)]);
        s.onlyUpperCase = n > 0 && flags[n - 1] == OnlyUpperCase;
        s.flags = QByteArray(flags, s.onlyUpperCase ? n - 1 : n);
        out.push_back(s);
    };
    if (!samples_.empty()) {
        // The last sampled line before the word, then line by line.
        auto after = std::upper_bound(samples_.begin(), samples_.end(), key, [&](const QByteArray&, quint32 offset) {
            const CodedLine c = decode(dic_.constData() + offset);
            return compare(k, kn, c.rest, c.restLength) <= 0;
        });
        const char* const blockEnd = dic_.constData() + dic_.size();
        const char* s = dic_.constData() + (after == samples_.begin() ? samples_.front() : *(after - 1));
        // How many first bytes of the word of the line before are the key's
        // (all of them where it is the key). The lines are in order, so what a line
        // shares with the one before tells most of the time where it stands
        // without reading it: sharing less than `matched`, it differs from
        // the key where the line before has the key's byte, and comes after
        // it; sharing more, it is spelt as the line before where that one
        // differs from the key.
        int matched = 0;
        for (int count = 0; s < blockEnd; ++count) {
            const CodedLine c = decode(s);
            s = c.end;
            if (count % SampleEvery == 0) matched = 0;
            if (c.shared < matched) break;
            if (c.shared > matched) continue;
            int i = c.shared;
            const char* p = c.rest;
            while (p < c.end && i < kn && *p == k[i]) ++p, ++i;
            const bool wordEnds = p == c.end;
            if (wordEnds && i == kn) {
                matched = kn;
                found(c.flags);
                continue;
            }
            if (i == kn || (!wordEnds && quint8(*p) > quint8(k[i]))) break;
            matched = i;
        }
    }
    for (const auto& [added, hidden] : added_)
        if (added == key) {
            Stem s;
            s.onlyUpperCase = hidden;
            out.push_back(s);
        }
    return out;
}

bool WordStore::suffixCheck(const QString& word, const Affix* prefix, Stem* found) const {
    for (const Affix& s : suffixes_) {
        if (prefix && !s.crossProduct) continue;
        if (!word.endsWith(s.append)) continue;
        const int rest = int(word.size() - s.append.size());
        if (rest <= 0) continue;
        const QString root = word.left(rest) + s.strip;
        if (!s.conditionHolds(root)) continue;
        for (const Stem& stem : stems(root)) {
            if (!stem.has(s.flag) || (prefix && !stem.has(prefix->flag)) || stem.has(onlyInCompound_)) continue;
            *found = stem;
            return true;
        }
    }
    return false;
}

bool WordStore::affixCheck(const QString& word, Stem* found) const {
    for (const Affix& p : prefixes_) {
        if (!word.startsWith(p.append)) continue;
        const int rest = int(word.size() - p.append.size());
        if (rest <= 0) continue;
        const QString root = p.strip + word.mid(p.append.size());
        if (!p.conditionHolds(root)) continue;
        for (const Stem& stem : stems(root))
            if (stem.has(p.flag)) {
                *found = stem;
                return true;
            }
        if (p.crossProduct && suffixCheck(root, &p, found)) return true;
    }
    return suffixCheck(word, nullptr, found);
}

bool WordStore::checkWord(const QString& word, bool initialCapital, bool* forbidden, Stem* found) const {
    const std::vector<Stem> list = stems(word);
    if (!list.empty() && list.front().has(forbidden_)) {
        *forbidden = true;
        return false;
    }
    for (const Stem& s : list) {
        if (s.has(needAffix_) || s.has(onlyInCompound_) || (initialCapital && s.onlyUpperCase)) continue;
        *found = s;
        return true;
    }
    Stem s;
    if (!affixCheck(word, &s)) return false;
    if (s.has(onlyInCompound_) || (initialCapital && s.onlyUpperCase)) return false;
    if (s.has(forbidden_)) {
        *forbidden = true;
        return false;
    }
    *found = s;
    return true;
}

WordStore::Answer WordStore::check(const QString& given) const {
    QString word;
    for (int i = 0; i < given.size();) {
        const auto conversion = std::find_if(inputConversions_.begin(), inputConversions_.end(), [&](const auto& c) {
            return QStringView(given).mid(i).startsWith(c.first);
        });
        if (conversion != inputConversions_.end() && !conversion->first.isEmpty()) {
            word += conversion->second;
            i += int(conversion->first.size());
        } else {
            word += given[i++];
        }
    }
    if (word.isEmpty()) return Answer::Undecided;
    for (QChar c : word) {
        if (!isWordCharacter(c) || c.isSurrogate()) return Answer::Undecided;
        // Latin-1 dictionaries change case by their own tables; a letter
        // whose other case lies outside them is Hunspell's to judge.
        if (!utf8_ && (c.unicode() > 0xFF || c.toUpper().unicode() > 0xFF || c.toLower().unicode() > 0xFF))
            return Answer::Undecided;
    }
    // A dotted capital I has rules of its own.
    if (word[0] == QChar(0x130)) return Answer::Undecided;
    // Longer than any stem with the longest beginning and ending: no word,
    // for Hunspell too (a run of keys held down, say).
    if (word.size() > longestDerived_) return Answer::Unknown;
    if (word.size() > LongestWord) return Answer::Undecided;

    const CaseType type = caseType(word);
    bool forbidden = false;
    Stem found;
    bool ok = false;
    if (type == NoCapital || type == MixedCapitals || type == MixedInitialCapital)
        return checkWord(word, false, &forbidden, &found) ? Answer::Known : Answer::Unknown;
    if (type == AllCapitals) {
        ok = checkWord(word, false, &forbidden, &found);
        if (ok) return Answer::Known;
        // "SANT'ELIA": "sant'Elia", then "Sant'Elia".
        const int apostrophe = int(word.indexOf(QLatin1Char('\'')));
        if (apostrophe >= 0) {
            const QString low = lowered(word);
            QString first = low.left(apostrophe + 1);
            const QString second = capitalised(low.mid(apostrophe + 1));
            if (checkWord(first + second, false, &forbidden, &found)) return Answer::Known;
            first = capitalised(first);
            if (checkWord(first + second, false, &forbidden, &found)) return Answer::Known;
        }
    }
    const QString initial = type == AllCapitals ? capitalised(lowered(word)) : word;
    ok = checkWord(initial, type == InitialCapital, &forbidden, &found);
    if (forbidden) return Answer::Unknown;
    if (ok && found.has(keepCase_) && type == AllCapitals) ok = false;
    if (ok) return Answer::Known;
    ok = checkWord(lowered(initial), false, &forbidden, &found);
    if (ok && found.has(keepCase_)) ok = false;
    return ok ? Answer::Known : Answer::Unknown;
}

void WordStore::add(const QString& word) {
    if (word.isEmpty()) return;
    longestDerived_ = std::max(longestDerived_, int(word.size()));
    added_.emplace_back(bytes(word), false);
    const CaseType type = caseType(word);
    if (type == MixedCapitals || type == MixedInitialCapital) added_.emplace_back(bytes(capitalised(lowered(word))), true);
}

}  // namespace vx
