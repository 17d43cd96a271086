#pragma once
// A spelling dictionary: a Hunspell .aff/.dic pair, asked whether it knows a
// word and for the nearest words it knows. The program's word store answers
// what it can; Hunspell itself is a plugin (speller.h), loaded for the rest.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace vx {

class SpellDictionary {
public:
    // The pair `dicPath` and the .aff beside it; null when either is missing
    // or cannot be read.
    static std::unique_ptr<SpellDictionary> open(const QString& dicPath);
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    // Where the Hunspell plugin cannot be loaded, a word the word store leaves
    // undecided counts as known.
    bool known(const QString& word) const;
    // At most `most` words the dictionary knows, nearest first; none where
    // the Hunspell plugin cannot be loaded.
    QStringList suggestions(const QString& word, int most) const;
    // Knows `word` from now on (for this run only; nothing is written).
    void accept(const QString& word);

private:
    struct Impl;
    explicit SpellDictionary(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The .dic file a Game.ini setting names: empty means American English; a
// plain name ("en_GB") is looked up in the program folder and then in the
// system's dictionary folders; anything with a '/' or ending in ".dic" is a
// path, relative to the program folder unless absolute. Empty when no such
// dictionary is installed.
QString findDictionary(const std::string& setting, const std::string& programDir);

}  // namespace vx
