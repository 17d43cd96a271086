#pragma once
// A spelling dictionary: a Hunspell .aff/.dic pair, asked whether it knows a
// word and for the nearest words it knows.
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

    bool known(const QString& word) const;
    // At most `most` words the dictionary knows, nearest first.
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
