#pragma once
// The words of a Hunspell .aff/.dic pair held compactly for checking: the
// .dic's lines sorted in one front-coded block, searched through a sample of
// them, their sets of flags each held once, and the .aff's prefix and suffix
// rules. It accepts and rejects words as Hunspell does for dictionaries made
// of plain affix rules, without Hunspell's small objects for every word; a
// pair that uses more of the .aff language (compound words of letters,
// continuation classes, long or numbered flags, encodings other than UTF-8
// and Latin-1, ...) is not read, and stays Hunspell's to check.
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class WordStore {
public:
    // Null when the pair cannot be read or asks for more than this store does.
    static std::unique_ptr<WordStore> open(const QString& affPath, const QString& dicPath);
    ~WordStore();
    WordStore(const WordStore&) = delete;
    WordStore& operator=(const WordStore&) = delete;

    enum class Answer { Known, Unknown, Undecided };
    // Undecided for words the store leaves to Hunspell: ones with other
    // characters than letters and apostrophes, and long ones that a stem
    // with affixes could still make.
    Answer check(const QString& word) const;
    // Known from now on, with its capitalised form, as Hunspell's add().
    void add(const QString& word);
    bool utf8() const { return utf8_; }

    // One condition of an affix rule: the characters at one place of the
    // root, any for `any`, all but `chars` for `negated`.
    struct Atom {
        QString chars;
        bool negated = false;
        bool any = false;
    };
    struct Affix {
        bool prefix = false;
        char flag = 0;
        bool crossProduct = false;
        QString strip, append;
        std::vector<Atom> condition;
        bool conditionHolds(const QString& root) const;
    };
    // A stem spelt as asked: its flags, and whether it is a capitalised form
    // made from a stem with inner capitals, known only in all-capital text.
    struct Stem {
        QByteArray flags;
        bool onlyUpperCase = false;
        bool has(char flag) const { return flag != 0 && flags.contains(flag); }
    };

private:
    WordStore() = default;
    bool readAff(const QByteArray& aff);
    // The .dic's `size` bytes in dic_ after room for the front coding, with
    // room after them too.
    bool readDic(int size);
    QByteArray bytes(const QString& s) const;
    QString text(const char* s, int n) const;
    static int compare(const char* a, int an, const char* b, int bn);
    std::vector<Stem> stems(const QString& word) const;
    bool checkWord(const QString& word, bool initialCapital, bool* forbidden, Stem* found) const;
    bool affixCheck(const QString& word, Stem* found) const;
    bool suffixCheck(const QString& word, const Affix* prefix, Stem* found) const;

    bool utf8_ = true;
    // The most characters a stem with affixes can have.
    int longestDerived_ = 0;
    char keepCase_ = 0, forbidden_ = 0, needAffix_ = 0, onlyInCompound_ = 0;
    QByteArray compoundFlags_;
    std::vector<std::pair<QString, QString>> inputConversions_;
    std::vector<Affix> prefixes_, suffixes_;
    // The .dic's lines cut back to their words and flags, each capitalised
    // form a line of its own, in the byte order of their words, front-coded
    // in runs of SampleEvery lines: each line a first byte with the count of
    // first bytes its word shares with the word before (none for the run's
    // first line), the length of the rest of the word and whether it has
    // flags, then those counts where they outgrow that byte, the index of
    // its set of flags in flagStarts_ where it has any (one byte for the
    // first sets found, more for the others), and the rest of its word.
    QByteArray dic_;
    // Every set of flags once, in the order of their bytes, the mark of a
    // capitalised form last, and where each starts in flagText_ (with the
    // end of the last).
    QByteArray flagText_;
    std::vector<quint32> flagStarts_;
    // Where every run starts (its whole line), for a binary search.
    std::vector<quint32> samples_;
    // Words added during the run, and whether each is a capitalised form.
    std::vector<std::pair<QByteArray, bool>> added_;
};

}  // namespace vx
