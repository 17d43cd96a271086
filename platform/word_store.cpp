#include "platform/word_store.h"

#include <QFile>
#include <QList>
#include <QVarLengthArray>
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
constexpr int SampleEvery = 16;
// The most bytes a line of the block is said to share with the one before:
// the count is one byte.
constexpr int MostShared = 255;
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
        // Morphological fields: after a tab, or after blanks before "xx:".
        int cut = -1;
        for (const char* colon = static_cast<const char*>(std::memchr(s, ':', size_t(n))); colon;
             colon = static_cast<const char*>(std::memchr(colon + 1, ':', size_t(s + n - colon - 1)))) {
            const int c = int(colon - s);
            if (c > 3 && blank(s[c - 3])) {
                int p = c - 3;
                while (p > 0 && blank(s[p - 1])) --p;
                cut = p == 0 ? -1 : p;
                break;
            }
        }
        const char* tab = static_cast<const char*>(std::memchr(s, '\t', size_t(n)));
        if (tab && (cut < 0 || tab - s < cut)) cut = int(tab - s);
        if (cut >= 0) n = cut;
        // "\/" is a slash of the word, and so is a slash at the start: such a
        // word is never one of letters, and is left out.
        const char* slash = n > 1 ? static_cast<const char*>(std::memchr(s + 1, '/', size_t(n - 1))) : nullptr;
        if (n == 0 || s[0] == '/' || (slash && slash[-1] == '\\')) continue;
        const int wordLength = slash ? int(slash - s) : n;
        const char* flags = slash ? slash + 1 : s + n;
        const int flagCount = int(s + n - flags);
        // Compounding is left out: it must not be able to make a word of
        // letters, as with the numbers ("21st") of the English dictionaries.
        if (std::any_of(flags, flags + flagCount, [&](char c) { return compoundFlags_.contains(c); }) &&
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
    const int total = run + int(aside.size());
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
    // earlier form is spelt like it. The lines kept are written front-coded
    // from the buffer's start, each SampleEvery-th whole and sampled. A line
    // written as the rest after its shared bytes takes one byte more than it
    // saves only where it shares none with the line before: where the first
    // byte grows, at most 255 times in sorted lines. So with the room before
    // them, what is written stays at least a byte behind what is read.
    samples_.reserve(size_t(lines / SampleEvery + 1));
    char* const coded = dic_.data();
    auto nextLine = [d, total](int at) {
        return int(static_cast<const char*>(std::memchr(d + at, '\n', size_t(total - at))) - d) + 1;
    };
    auto isForm = [d](int next) { return d[next - 2] == OnlyUpperCase; };
    // The line before, where it is, or set aside where it was written over.
    QVarLengthArray<char, 256> copy;
    const char* previous = nullptr;
    int previousLength = 0, written = 0, count = 0;
    // What the group's first line shares with the line before it, found
    // with the groups: every line of a group shares as much with the next
    // word's line, the one kept last too.
    int before = -1;
    for (int group = 0; group < total;) {
        const int first = nextLine(group);
        int last = group, end = first, after = -1;
        bool anyStem = !isForm(end);
        while (end < total) {
            bool same = false;
            const int shared = sharedBytes(d + last, d + end, &same);
            if (!same) {
                after = shared;
                break;
            }
            last = end;
            end = nextLine(end);
            anyStem = anyStem || !isForm(end);
        }
        bool keptForm = false;
        for (int at = group; at < end;) {
            const int next = at == group ? first : nextLine(at);
            const bool form = isForm(next);
            if (!form || !(anyStem || keptForm)) {
                keptForm = keptForm || form;
                const char* line = d + at;
                const int n = next - at - 1;
                char* to = coded + written;
                int shared = 0;
                if (count++ % SampleEvery == 0) {
                    samples_.push_back(quint32(written));
                } else {
                    if (at == group && before >= 0) {
                        shared = std::min(before, MostShared);
                    } else {
                        const int most = std::min({n, previousLength, MostShared});
                        while (shared < most && previous[shared] == line[shared]) ++shared;
                    }
                    *to++ = char(shared);
                }
                const int rest = n - shared + 1;
                if (to + rest > line) {
                    // Written over its own start: kept for the next line.
                    copy.resize(n);
                    std::memcpy(copy.data(), line, size_t(n));
                    previous = copy.constData();
                    // Forward, never ahead of what it copies.
                    for (const char* from = line + shared; from < line + shared + rest;) *to++ = *from++;
                } else {
                    previous = line;
                    std::memcpy(to, line + shared, size_t(rest));
                    to += rest;
                }
                previousLength = n;
                written = int(to - coded);
            }
            at = next;
        }
        before = after;
        group = end;
    }
    // Shrunk where it lies (a smaller block is not copied).
    dic_.resize(written);
    dic_.squeeze();
    return true;
}

int WordStore::compare(const char* a, int an, const char* b, int bn) {
    const int c = std::memcmp(a, b, size_t(std::min(an, bn)));
    return c != 0 ? c : an - bn;
}

void WordStore::line(const QByteArray& block, quint32 offset, const char** word, int* wordLength,
                     const char** flags, int* flagCount) {
    const char* s = block.constData() + offset;
    const char* e = static_cast<const char*>(std::memchr(s, '\n', size_t(block.size()) - offset));
    const char* slash = static_cast<const char*>(std::memchr(s, '/', size_t(e - s)));
    *word = s;
    *wordLength = int((slash ? slash : e) - s);
    *flags = slash ? slash + 1 : e;
    *flagCount = int(e - *flags);
}

std::vector<WordStore::Stem> WordStore::stems(const QString& word) const {
    std::vector<Stem> out;
    const QByteArray key = bytes(word);
    const char* const k = key.constData();
    const int kn = int(key.size());
    auto found = [&out](const char* flags, int n) {
        Stem s;
        s.onlyUpperCase = n > 0 && flags[n - 1] == OnlyUpperCase;
        s.flags = QByteArray(flags, s.onlyUpperCase ? n - 1 : n);
        out.push_back(s);
    };
    if (!samples_.empty()) {
        // The last sampled line before the word, then line by line.
        auto after = std::upper_bound(samples_.begin(), samples_.end(), key, [&](const QByteArray&, quint32 offset) {
            const char *w, *f;
            int wn, fn;
            line(dic_, offset, &w, &wn, &f, &fn);
            return compare(k, kn, w, wn) <= 0;
        });
        const char* const blockEnd = dic_.constData() + dic_.size();
        const char* s = dic_.constData() + (after == samples_.begin() ? samples_.front() : *(after - 1));
        // How many first bytes of the word of the line before are the key's,
        // whether it is the key, and then its flags. The lines are in order,
        // so what a line shares with the one before tells most of the time
        // where it stands without reading it: sharing less than `matched`,
        // it differs from the key where the line before has the key's byte,
        // and comes after it; sharing more, it is spelt as the line before
        // where that one differs from the key, or is its word again.
        int matched = 0;
        bool equal = false;
        QVarLengthArray<char, 64> flags;
        for (int count = 0; s < blockEnd; ++count) {
            int shared = 0;
            if (count % SampleEvery == 0) {
                matched = 0;
                equal = false;
            } else {
                shared = quint8(*s++);
            }
            const char* rest = s;
            const char* e = static_cast<const char*>(std::memchr(s, '\n', size_t(blockEnd - s)));
            s = e + 1;
            if (shared < matched) break;
            if (shared > matched) {
                if (!equal) continue;
                // The key again, its flags partly those before.
                flags.resize(std::min(shared - kn - 1, int(flags.size())));
                flags.append(rest, e - rest);
                found(flags.constData(), int(flags.size()));
                continue;
            }
            int i = shared;
            const char* p = rest;
            while (p < e && *p != '/' && i < kn && *p == k[i]) ++p, ++i;
            const bool wordEnds = p == e || *p == '/';
            if (wordEnds && i == kn) {
                matched = kn;
                equal = true;
                flags.clear();
                if (p < e) flags.append(p + 1, e - p - 1);
                found(flags.constData(), int(flags.size()));
                continue;
            }
            if (i == kn || (!wordEnds && quint8(*p) > quint8(k[i]))) break;
            matched = i;
            equal = false;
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
