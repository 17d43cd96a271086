#include "platform/spell_dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

#include "platform/plugins.h"
#include "platform/speller.h"
#include "platform/word_store.h"

namespace vx {

namespace {

// One pair as Hunspell, in its plugin, has read it.
class Speller {
public:
    // Null where the plugin cannot be loaded.
    static std::unique_ptr<Speller> read(const QByteArray& aff, const QByteArray& dic) {
        const auto entry = reinterpret_cast<VexumSpellerEntry>(pluginEntry(QStringLiteral("vexum-hunspell"), VEXUM_SPELLER_ENTRY));
        const VexumSpellerCalls* calls = entry ? entry() : nullptr;
        VexumSpeller* pair = calls ? calls->open(aff.constData(), dic.constData()) : nullptr;
        if (!pair) return nullptr;
        return std::unique_ptr<Speller>(new Speller(calls, pair));
    }
    ~Speller() { calls_->close(pair_); }
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;

    bool spell(const std::string& word) const { return calls_->spell(pair_, word.data(), word.size()) != 0; }
    std::vector<std::string> suggest(const std::string& word, int most) const {
        struct Wanted {
            std::vector<std::string> found;
            size_t most;
        } wanted{{}, static_cast<size_t>(most)};
        calls_->suggest(
            pair_, word.data(), word.size(),
            [](void* context, const char* s, size_t length) {
                auto* w = static_cast<Wanted*>(context);
                w->found.emplace_back(s, length);
                return w->found.size() < w->most ? 1 : 0;
            },
            &wanted);
        return wanted.found;
    }
    void add(const std::string& word) { calls_->add(pair_, word.data(), word.size()); }
    QByteArray encoding() const { return QByteArray(calls_->encoding(pair_)); }

private:
    Speller(const VexumSpellerCalls* calls, VexumSpeller* pair) : calls_(calls), pair_(pair) {}
    const VexumSpellerCalls* calls_;
    VexumSpeller* pair_;
};

}  // namespace

struct SpellDictionary::Impl {
    Impl(const QByteArray& affPath, const QByteArray& dicPath, std::unique_ptr<WordStore> words)
        : aff(affPath), dic(dicPath), store(std::move(words)) {
        if (store) {
            utf8 = store->utf8();
            encoding = utf8 ? "UTF-8" : "ISO-8859-1";
            return;
        }
        speller = Speller::read(aff, dic);
        if (!speller) return;
        encoding = speller->encoding().toUpper();
        utf8 = encoding.isEmpty() || encoding == "UTF-8";
        // An encoding Qt cannot convert reads as Latin-1, the usual one of
        // older single-byte dictionaries.
        if (!utf8 && !QStringEncoder(encoding.constData()).isValid()) encoding = "ISO-8859-1";
    }
    // Converters keep state, so every word gets fresh ones.
    QStringEncoder encoder() const { return QStringEncoder(encoding.constData()); }
    QStringDecoder decoder() const { return QStringDecoder(encoding.constData()); }
    // False when the word has a character the dictionary cannot hold.
    bool encode(const QString& word, std::string& out) const {
        if (utf8) {
            out = word.toStdString();
            return true;
        }
        QStringEncoder e = encoder();
        const QByteArray bytes = e(word);
        QStringDecoder d = decoder();
        if (e.hasError() || QString(d(bytes)) != word) return false;
        out = bytes.toStdString();
        return true;
    }
    QString decode(const std::string& bytes) const {
        if (utf8) return QString::fromStdString(bytes);
        QStringDecoder d = decoder();
        return d(QByteArray::fromStdString(bytes));
    }
    // Hunspell read afresh, knowing the words accepted so far; null where its
    // plugin cannot be loaded.
    std::unique_ptr<Speller> readSpeller() const {
        std::unique_ptr<Speller> h = Speller::read(aff, dic);
        if (h)
            for (const std::string& w : accepted) h->add(w);
        return h;
    }

    QByteArray aff, dic;
    // The compact store checks words where it can. Hunspell, with some
    // megabytes in small pieces for a dictionary and a library of its own,
    // is then read only for the words the store leaves to it (and kept from
    // then on) and for each list of suggestions (and let go after it);
    // without a store it does it all.
    std::unique_ptr<WordStore> store;
    std::unique_ptr<Speller> speller;
    std::vector<std::string> accepted;
    bool utf8 = true;
    QByteArray encoding;
};

SpellDictionary::SpellDictionary(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SpellDictionary::~SpellDictionary() = default;

std::unique_ptr<SpellDictionary> SpellDictionary::open(const QString& dicPath) {
    if (!dicPath.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive)) return nullptr;
    const QString affPath = dicPath.left(dicPath.size() - 4) + QLatin1String(".aff");
    const QFileInfo dic(dicPath), aff(affPath);
    if (!dic.isFile() || !dic.isReadable() || !aff.isFile() || !aff.isReadable()) return nullptr;
    auto impl = std::make_unique<Impl>(QFile::encodeName(affPath), QFile::encodeName(dicPath),
                                       WordStore::open(affPath, dicPath));
    // A pair the store cannot read, where Hunspell cannot either (its plugin
    // missing): no dictionary, as where none is installed, rather than one
    // that passes every word.
    if (!impl->store && !impl->speller) return nullptr;
    return std::unique_ptr<SpellDictionary>(new SpellDictionary(std::move(impl)));
}

bool SpellDictionary::known(const QString& word) const {
    std::string bytes;
    // A word the dictionary's characters cannot even spell is none of its
    // words, but marking it would only confuse: leave it alone.
    if (!impl_->encode(word, bytes)) return true;
    if (impl_->store) {
        const WordStore::Answer a = impl_->store->check(word);
        if (a != WordStore::Answer::Undecided) return a == WordStore::Answer::Known;
        if (!impl_->speller) impl_->speller = impl_->readSpeller();
    }
    // Where the Hunspell plugin cannot be loaded, a word the store leaves
    // undecided counts as known: nothing right is underlined, and the
    // store's words are still checked.
    return !impl_->speller || impl_->speller->spell(bytes);
}

QStringList SpellDictionary::suggestions(const QString& word, int most) const {
    std::string bytes;
    QStringList out;
    if (most <= 0 || !impl_->encode(word, bytes)) return out;
    std::unique_ptr<Speller> once;
    const Speller* speller = impl_->speller.get();
    if (!speller) speller = (once = impl_->readSpeller()).get();
    // Without the Hunspell plugin there are no suggestions.
    if (!speller) return out;
    for (const std::string& s : speller->suggest(bytes, most)) out << impl_->decode(s);
    return out;
}

void SpellDictionary::accept(const QString& word) {
    std::string bytes;
    if (!impl_->encode(word, bytes)) return;
    // Only a Hunspell read later needs them again.
    if (impl_->store) impl_->accepted.push_back(bytes);
    if (impl_->store) impl_->store->add(word);
    if (impl_->speller) impl_->speller->add(bytes);
}

namespace {

// The unsigned char matters: std::isalnum is undefined for negative values, which a plain char can
// hold for bytes above 127.
bool plainName(const std::string& s) {
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
    return !s.empty();
}

}  // namespace

// `programDir` must end in '/', since names are appended to it directly.
QString findDictionary(const std::string& setting, const std::string& programDir) {
    const QString program = QFile::decodeName(QByteArray::fromStdString(programDir));
    const std::string name = setting.empty() ? std::string("en_US") : setting;
    const QString named = QFile::decodeName(QByteArray::fromStdString(name));
    // Expects a path ending in ".dic"; both uses below make sure of that.
    auto pairAt = [](const QString& dic) {
        const QString aff = dic.left(dic.size() - 4) + QLatin1String(".aff");
        return QFileInfo(dic).isFile() && QFileInfo(aff).isFile();
    };
    if (name.find('/') != std::string::npos || named.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive)) {
        // A setting of "dicts/en_GB" becomes the program folder followed by "dicts/en_GB.dic". If
        // that pair is incomplete the result is empty, and the system folders are not tried.
        QString path = QDir::isAbsolutePath(named) ? named : program + named;
        if (!path.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive)) path += QLatin1String(".dic");
        return pairAt(path) ? path : QString();
    }
    // Only a bare name is searched for, so a setting cannot reach outside
    // the folders dictionaries are installed in.
    if (!plainName(name)) return {};
    // The first folder with both files wins, so a dictionary in the program folder takes
    // precedence over an installed one.
    for (const QString& dir : {program, QStringLiteral("/usr/share/hunspell/"),
                               QStringLiteral("/usr/share/myspell/"), QStringLiteral("/usr/share/myspell/dicts/")}) {
        const QString path = dir + named + QLatin1String(".dic");
        if (pairAt(path)) return path;
    }
    return {};
}

}  // namespace vx
