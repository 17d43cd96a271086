#include "platform/word_store.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cstring>

namespace vx {

namespace {

// Marks the flags of a capitalised form (see readDic()).
constexpr char OnlyUpperCase = '\x01';
// One line in so many is sampled for the search.
constexpr int SampleEvery = 16;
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
    QFile aff(affPath), dic(dicPath);
    if (!aff.open(QIODevice::ReadOnly) || !dic.open(QIODevice::ReadOnly)) return nullptr;
    std::unique_ptr<WordStore> store(new WordStore);
    // A short read would pass for a dictionary with fewer rules, and its
    // right words would be marked wrong: Hunspell reads such a file instead.
    const QByteArray rules = aff.readAll();
    if (aff.error() != QFileDevice::NoError || !store->readAff(rules)) return nullptr;
    // Read at its size: readAll() would grow a buffer to a fifth more.
    const qint64 size = dic.size();
    if (size <= 0 || size >= (qint64(1) << 31) - 1) return nullptr;
    store->dic_ = QByteArray(size, Qt::Uninitialized);
    if (dic.read(store->dic_.data(), size) != size || !store->readDic()) return nullptr;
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

bool WordStore::readDic() {
    // Every line ends in a newline, the last one too.
    if (!dic_.endsWith('\n')) dic_.append('\n');
    const int size = int(dic_.size());
    char* d = dic_.data();
    std::vector<quint32> starts;
    // Room for the capitalised forms too (a few in a thousand lines).
    const size_t lines = size_t(dic_.count('\n'));
    starts.reserve(lines + lines / 8 + 16);
    // The capitalised forms, as lines of their own marked with OnlyUpperCase.
    QByteArray hidden;
    bool first = true;
    for (int at = 0; at < size;) {
        const char* nl = static_cast<const char*>(std::memchr(d + at, '\n', size_t(size - at)));
        const int end = nl ? int(nl - d) : size;
        const int next = end + 1;
        int n = end - at;
        if (n > 0 && d[at + n - 1] == '\r') --n;
        if (first) {  // the word count
            first = false;
            at = next;
            continue;
        }
        if (n == 0 || d[at] == '\t') {
            at = next;
            continue;
        }
        QByteArray ts(d + at, n);
        // Morphological fields: after a tab, or after blanks before "xx:".
        int cut = -1;
        for (int colon = int(ts.indexOf(':')); colon >= 0; colon = int(ts.indexOf(':', colon + 1))) {
            if (colon > 3 && (ts[colon - 3] == ' ' || ts[colon - 3] == '\t')) {
                int p = colon - 3;
                while (p > 0 && (ts[p - 1] == ' ' || ts[p - 1] == '\t')) --p;
                cut = p == 0 ? -1 : p;
                break;
            }
        }
        const int tab = int(ts.indexOf('\t'));
        if (tab >= 0 && (cut < 0 || tab < cut)) cut = tab;
        if (cut >= 0) ts.truncate(cut);
        // "\/" is a slash of the word; a slash at the start is one too.
        int slash = int(ts.indexOf('/', 1));
        bool slashInWord = ts.startsWith('/');
        while (slash > 0 && ts[slash - 1] == '\\') {
            ts.remove(slash - 1, 1);
            slashInWord = true;
            slash = int(ts.indexOf('/', slash));
        }
        const QByteArray word = slash < 0 ? ts : ts.left(slash);
        // A word with a slash is never one of letters: it is left out.
        if (word.isEmpty() || slashInWord) {
            at = next;
            continue;
        }
        std::memcpy(d + at, ts.constData(), size_t(ts.size()));
        d[at + ts.size()] = '\n';
        const QByteArray flags = slash < 0 ? QByteArray() : ts.mid(slash + 1);
        starts.push_back(quint32(at));
        // Hunspell's hidden form: "McDonald" or "NASA" with affixes is known
        // as "Mcdonald" or "Nasa", for "MCDONALD" and "NASA'S".
        // Most stems are in small letters: only the others need decoding.
        const bool plain = std::none_of(word.begin(), word.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c & 0x80); });
        const QString w = plain ? QString() : text(word.constData(), int(word.size()));
        const CaseType type = plain ? NoCapital : caseType(w);
        if ((type == MixedCapitals || type == MixedInitialCapital || (type == AllCapitals && !flags.isEmpty())) &&
            !(forbidden_ && flags.contains(forbidden_)))
            hidden += bytes(capitalised(lowered(w))) + '/' + flags + OnlyUpperCase + '\n';
        // Compounding is left out: it must not be able to make a word of
        // letters, as with the numbers ("21st") of the English dictionaries.
        if (std::any_of(flags.begin(), flags.end(), [&](char c) { return compoundFlags_.contains(c); }) &&
            std::none_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        at = next;
    }
    // A stem's bytes are at least its characters.
    int longestStem = 0;
    for (quint32 at : starts) {
        const char *w, *f;
        int wn, fn;
        line(dic_, at, &w, &wn, &f, &fn);
        longestStem = std::max(longestStem, wn);
    }
    auto longest = [](const std::vector<Affix>& list) {
        int n = 0;
        for (const Affix& a : list) n = std::max(n, int(a.append.size()));
        return n;
    };
    longestDerived_ = longestStem + longest(prefixes_) + longest(suffixes_);
    for (int at = 0; at < hidden.size(); at = int(hidden.indexOf('\n', at)) + 1) starts.push_back(quint32(dic_.size() + at));
    dic_ += hidden;
    hidden.clear();
    sortLines(starts);
    return true;
}

int WordStore::compare(const char* a, int an, const char* b, int bn) {
    const int c = std::memcmp(a, b, size_t(std::min(an, bn)));
    return c != 0 ? c : an - bn;
}

namespace {

// The byte order of the words of two lines ("word/flags\n"), read up to
// their ends: no more memory than the lines' starts for the sorting.
int compareLines(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const bool aEnd = *a == '/' || *a == '\n', bEnd = *b == '/' || *b == '\n';
        if (aEnd || bEnd) return int(bEnd) - int(aEnd);
        if (*a != *b) return int(quint8(*a)) - int(quint8(*b));
    }
}

}  // namespace

void WordStore::sortLines(std::vector<quint32>& starts) {
    const char* d = dic_.constData();
    std::stable_sort(starts.begin(), starts.end(),
                     [d](quint32 a, quint32 b) { return compareLines(d + a, d + b) < 0; });
    const size_t size = size_t(dic_.size());
    auto form = [d, size](quint32 at) {
        const char* e = static_cast<const char*>(std::memchr(d + at, '\n', size - at));
        return e > d + at && e[-1] == OnlyUpperCase;
    };
    // As Hunspell keeps them: a capitalised form only where no stem and no
    // earlier form is spelt like it.
    QByteArray sorted;
    sorted.reserve(dic_.size());
    int count = 0;
    for (size_t i = 0; i < starts.size();) {
        size_t end = i + 1;
        while (end < starts.size() && compareLines(d + starts[i], d + starts[end]) == 0) ++end;
        const bool anyStem =
            std::any_of(starts.begin() + long(i), starts.begin() + long(end), [&](quint32 at) { return !form(at); });
        bool keptForm = false;
        for (size_t k = i; k < end; ++k) {
            const bool isForm = form(starts[k]);
            if (isForm && (anyStem || keptForm)) continue;
            keptForm = keptForm || isForm;
            const char* s = d + starts[k];
            const char* e = static_cast<const char*>(std::memchr(s, '\n', size - starts[k]));
            if (count++ % SampleEvery == 0) samples_.push_back(quint32(sorted.size()));
            sorted.append(s, int(e - s) + 1);
        }
        i = end;
    }
    std::vector<quint32>().swap(starts);
    sorted.squeeze();
    dic_ = sorted;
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
    const char *w, *f;
    int wn, fn;
    // The last sampled line before the word, then line by line.
    auto after = std::upper_bound(samples_.begin(), samples_.end(), key, [&](const QByteArray& k, quint32 offset) {
        line(dic_, offset, &w, &wn, &f, &fn);
        return compare(k.constData(), int(k.size()), w, wn) <= 0;
    });
    quint32 at = after == samples_.begin() ? 0 : *(after - 1);
    for (; int(at) < dic_.size(); at = quint32(f - dic_.constData()) + quint32(fn) + 1) {
        line(dic_, at, &w, &wn, &f, &fn);
        const int c = compare(w, wn, key.constData(), int(key.size()));
        if (c > 0) break;
        if (c < 0) continue;
        Stem s;
        s.onlyUpperCase = fn > 0 && f[fn - 1] == OnlyUpperCase;
        s.flags = QByteArray(f, s.onlyUpperCase ? fn - 1 : fn);
        out.push_back(s);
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
