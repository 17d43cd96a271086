#pragma once
// Spelling help while typing: in the input boxes, a word the dictionary does
// not know gets a red wavy underline once the student has left it, and a
// right click on it offers up to five suggestions, "Ignore" and adding it to
// the student's own word list. Only the underline is drawn: the text changes
// only when the student picks a suggestion.
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPoint;
class QTextBlock;
class QTextEdit;

namespace vx {

class SpellDictionary;
struct Settings;

// A word of a text: where it starts and how many characters it has.
struct WordRange {
    int start = 0;
    int length = 0;
    bool operator==(const WordRange& o) const { return start == o.start && length == o.length; }
};

// The words a spell check looks at: runs of letters with apostrophes inside
// them ("don't" is one word). Runs holding a digit ("3rd", "B12") are left out.
std::vector<WordRange> wordsOf(const QString& text);

// The student's own words, kept beside the hold file: the hold file's name
// with ".WDS" for ".HLD". One word a line, CR LF, single-byte text.
std::string wordListPath(const std::string& holdFilePath);
QStringList readWordList(const QString& path);
QByteArray encodeWordList(const QStringList& words);

// The spelling state of the run: one dictionary, the words ignored since the
// program started, and the signed-in student's word list.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    static constexpr int MostSuggestions = 5;

    SpellChecker();
    ~SpellChecker() override;

    // An empty dictionary path, or one that cannot be opened, turns the check
    // off; an empty word list path leaves adding words out of the menu. A
    // dictionary read from the same path stays, knowing the new list's words
    // and no others.
    void configure(const QString& dictionaryPath, const QString& wordListPath);
    bool active();
    bool canAddWords();

    bool known(const QString& word);
    QStringList suggestions(const QString& word);
    // Not underlined again during this run.
    void ignore(const QString& word);
    // Written to the word list at once (the whole file, through a temporary
    // one); throws VxError when it cannot be written, and then is not added.
    void addToWordList(const QString& word);

signals:
    // A word's standing changed: every underline is to be drawn again.
    void wordsChanged();

private:
    static QString normalised(const QString& word);
    // Reads the configured dictionary and word list, once per configure().
    void load();
    void dropDictionary();
    // The dictionary knows `word` from now on.
    void accept(const QString& word);

    std::unique_ptr<SpellDictionary> dictionary_;
    // The words the dictionary was told (word lists, words added).
    QSet<QString> accepted_;
    QString dictionaryPath_;
    bool pending_ = false;
    QString wordListPath_;
    QSet<QString> ignored_;
    QHash<QString, bool> cache_;
};

// The run's checker, configured at the lesson start.
SpellChecker& spellChecker();

// Underlines the unknown words of one text area, leaving alone the word the
// caret is in or just after (the word being typed).
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellHighlighter(QTextEdit* edit, SpellChecker& checker);

    // The menu a right click at `pos` (viewport coordinates) opens: null when
    // the click is not on an underlined word. The caller owns it.
    QMenu* menuAt(const QPoint& pos);
    // The ranges underlined in block `blockNumber` now.
    std::vector<WordRange> underlined(int blockNumber) const;

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void caretMoved();
    // The words of `block` that are to be underlined now.
    std::vector<WordRange> wanted(const QTextBlock& block);
    void replaceWord(int position, int length, const QString& with);
    // The word the caret touches: block number and the word's start, or -1.
    std::pair<int, int> caretWord() const;

    QTextEdit* edit_;
    SpellChecker& checker_;
    std::pair<int, int> lastCaretWord_{-1, -1};
};

// Gives `edit` the spell check when the settings of Game.ini allow it and a
// dictionary is there; nothing otherwise.
void attachSpellCheck(const Settings& settings, QTextEdit* edit);

}  // namespace vx
