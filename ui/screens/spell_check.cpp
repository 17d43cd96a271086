#include "ui/screens/spell_check.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "core/error.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/spell_dictionary.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

namespace vx {

namespace {

bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
// Marks count too, so a letter followed by a separate combining accent stays in one word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

}  // namespace

// For "don't 3rd dogs'" the result is {0, 5} and {10, 4}: "3rd" is passed over whole because of
// its digit, and the last apostrophe has no word character behind it, so it ends the word and is
// left out.
std::vector<WordRange> wordsOf(const QString& text) {
    std::vector<WordRange> words;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        bool digit = false;
        while (i < n) {
            if (isWordChar(text[i])) {
                digit = digit || text[i].isDigit();
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < n && isWordChar(text[i + 1])) {
                ++i;  // inside the word, as in "don't"
            } else {
                break;
            }
        }
        if (!digit) words.push_back({start, i - start});
    }
    return words;
}

std::string wordListPath(const std::string& holdFilePath) {
    std::string path = holdFilePath;
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot counts as the start of an extension only behind the last slash: "/a.b/HOLD" becomes
    // "/a.b/HOLD.WDS", not "/a.WDS".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".WDS";
}

QStringList readWordList(const QString& path) {
    QFile file(path);
    QStringList words;
    if (!file.open(QIODevice::ReadOnly)) return words;  // no list yet
    // Splitting at LF leaves the CR of each line in place; trimmed() takes it off.
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        // One word a line: anything as long as a whole answer is no word.
        if (!line.isEmpty() && line.size() <= 100) words << toQt(line);
    }
    return words;
}

QByteArray encodeWordList(const QStringList& words) {
    QByteArray out;
    for (const QString& w : words) out += fromQtBytes(w) + "\r\n";
    return out;
}

// --- checker ----------------------------------------------------------------

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

void SpellChecker::configure(const QString& dictionaryPath, const QString& wordListPath) {
    // A dictionary already read from the same file stays: reading it again
    // takes a tenth of a second, and even dropping it takes milliseconds.
    // Whether the words it accepted from the last word list can stay is
    // decided once the new list is read.
    if (dictionaryPath != dictionaryPath_) dropDictionary();
    dictionaryPath_ = dictionaryPath;
    wordListPath_ = wordListPath;
    ignored_.clear();
    cache_.clear();
    // A dictionary takes some milliseconds to read and a megabyte or more to
    // hold: it is read when a box first needs it, so that a lesson resumed at
    // the publishing menu, or one that never asks for typing, never pays.
    pending_ = true;
}

void SpellChecker::dropDictionary() {
    dictionary_.reset();
    accepted_.clear();
}

void SpellChecker::accept(const QString& word) {
    dictionary_->accept(word);
    accepted_.insert(word);
}

void SpellChecker::load() {
    if (!pending_) return;
    pending_ = false;
    const QStringList words = wordListPath_.isEmpty() ? QStringList() : readWordList(wordListPath_);
    // A dictionary cannot forget a word it was told: one that knows words
    // of a list that no longer holds them is read afresh.
    if (dictionary_) {
        const QSet<QString> listed(words.begin(), words.end());
        if (!listed.contains(accepted_)) dropDictionary();
    }
    if (!dictionary_ && !dictionaryPath_.isEmpty()) dictionary_ = SpellDictionary::open(dictionaryPath_);
    if (dictionary_)
        for (const QString& w : words)
            if (!accepted_.contains(w)) accept(w);
    emit wordsChanged();
}

// The first call after configure() reads the files, so it can be slow; later calls only test the
// pointer.
bool SpellChecker::active() {
    load();
    return dictionary_ != nullptr;
}

bool SpellChecker::canAddWords() { return active() && !wordListPath_.isEmpty(); }

QString SpellChecker::normalised(const QString& word) {
    // The typographic apostrophe of pasted text spells the same word.
    QString w = word;
    w.replace(QChar(0x2019), QLatin1Char('\''));
    return w;
}

// Without a dictionary every word passes, so nothing is underlined. Ignored words are looked up
// before the cache, which may still hold false for a word that was underlined before the student
// ignored it.
bool SpellChecker::known(const QString& word) {
    if (!active()) return true;
    const QString w = normalised(word);
    if (ignored_.contains(w)) return true;
    auto it = cache_.constFind(w);
    if (it != cache_.constEnd()) return *it;
    const bool k = dictionary_->known(w);
    cache_.insert(w, k);
    return k;
}

QStringList SpellChecker::suggestions(const QString& word) {
    if (!active()) return {};
    return dictionary_->suggestions(normalised(word), MostSuggestions);
}

void SpellChecker::ignore(const QString& word) {
    ignored_.insert(normalised(word));
    emit wordsChanged();
}

void SpellChecker::addToWordList(const QString& word) {
    if (!canAddWords()) return;
    const QString w = normalised(word);
    QStringList words = readWordList(wordListPath_);
    if (!words.contains(w)) {
        words << w;
        systemStorage().replaceWhole(pathBytes(wordListPath_), encodeWordList(words));
    }
    accept(w);
    cache_.insert(w, true);
    emit wordsChanged();
}

SpellChecker& spellChecker() {
    static SpellChecker checker;
    return checker;
}

// --- underlines -------------------------------------------------------------

SpellHighlighter::SpellHighlighter(QTextEdit* edit, SpellChecker& checker)
    : QSyntaxHighlighter(edit->document()), edit_(edit), checker_(checker) {
    connect(edit_, &QTextEdit::cursorPositionChanged, this, &SpellHighlighter::caretMoved);
    connect(&checker_, &SpellChecker::wordsChanged, this, &QSyntaxHighlighter::rehighlight);
    // Context menu events of a scroll area arrive at its viewport, not at the edit itself.
    edit_->viewport()->installEventFilter(this);
    lastCaretWord_ = caretWord();
}

// Both ends of a word count as touching it: for "cat" starting at 4, caret offsets 4 to 7 all give
// 4. A caret between words gives the block number with -1, so moving from there into a word still
// shows as a change.
std::pair<int, int> SpellHighlighter::caretWord() const {
    const QTextCursor caret = edit_->textCursor();
    const QTextBlock block = caret.block();
    const int at = caret.position() - block.position();
    for (const WordRange& w : wordsOf(block.text()))
        if (at >= w.start && at <= w.start + w.length) return {block.blockNumber(), w.start};
    return {block.blockNumber(), -1};
}

void SpellHighlighter::caretMoved() {
    const auto now = caretWord();
    if (now == lastCaretWord_) return;
    const auto before = lastCaretWord_;
    // Stored before any redrawing, so the next move is compared with this one.
    lastCaretWord_ = now;
    // Only the blocks the caret left and entered can change their underlines,
    // and they are drawn again only when they do: new underlines lay the
    // whole block out again, which costs more than all the checking.
    QTextDocument* doc = document();
    for (int number : {before.first, now.first}) {
        const QTextBlock b = doc->findBlockByNumber(number);
        // The block left may have been deleted meanwhile, hence isValid(). Both lists run in text
        // order, so comparing them directly tells whether an underline has to come or go.
        if (b.isValid() && wanted(b) != underlined(number)) rehighlightBlock(b);
        if (now.first == before.first) break;
    }
}

// Lists the unknown words by asking the checker, without looking at what is drawn; underlined()
// gives the other side of the comparison in caretMoved().
std::vector<WordRange> SpellHighlighter::wanted(const QTextBlock& block) {
    std::vector<WordRange> out;
    const QTextCursor caret = edit_->textCursor();
    const bool caretHere = caret.block() == block;
    const int at = caret.position() - block.position();
    const QString text = block.text();
    for (const WordRange& w : wordsOf(text)) {
        if (caretHere && at >= w.start && at <= w.start + w.length) continue;  // still being typed
        if (!checker_.known(text.mid(w.start, w.length))) out.push_back(w);
    }
    return out;
}

// Works from currentBlock() instead of the text passed in, because wanted() has to know whether
// the caret is in this block. Words given no format here lose the underline they had.
void SpellHighlighter::highlightBlock(const QString&) {
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wavy.setUnderlineColor(Qt::red);
    for (const WordRange& w : wanted(currentBlock())) setFormat(w.start, w.length, wavy);
}

// Reads the formats from the block's layout, where QSyntaxHighlighter puts them; the document's
// own character formats never hold these underlines.
std::vector<WordRange> SpellHighlighter::underlined(int blockNumber) const {
    std::vector<WordRange> out;
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid() || !block.layout()) return out;
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) out.push_back({r.start, r.length});
    return out;
}

QMenu* SpellHighlighter::menuAt(const QPoint& pos) {
    const QTextCursor at = edit_->cursorForPosition(pos);
    const QTextBlock block = at.block();
    const int offset = at.position() - block.position();
    const std::vector<WordRange> marks = underlined(block.blockNumber());
    for (const WordRange& w : marks) {
        // The character under the pointer: a click on a word's right half
        // puts the cursor after its last letter.
        if (offset < w.start || offset > w.start + w.length) continue;
        // The word, its position and its length are copied into the actions, because the menu is
        // used after this method has returned.
        const QString word = block.text().mid(w.start, w.length);
        const int position = block.position() + w.start;
        auto* menu = new QMenu(edit_);
        for (const QString& s : checker_.suggestions(word)) {
            QAction* a = menu->addAction(s);
            connect(a, &QAction::triggered, this, [this, position, w, s] { replaceWord(position, w.length, s); });
        }
        // The line is drawn only below suggestions; a word without any starts straight with
        // "Ignore".
        if (!menu->isEmpty()) menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Ignore")), &QAction::triggered, this,
                [this, word] { checker_.ignore(word); });
        if (checker_.canAddWords())
            connect(menu->addAction(QStringLiteral("Add to My Words")), &QAction::triggered, this,
                    [this, word] { checker_.addToWordList(word); });
        return menu;
    }
    return nullptr;
}

void SpellHighlighter::replaceWord(int position, int length, const QString& with) {
    if (edit_->isReadOnly()) return;
    // The box's length limit holds for a suggestion as for typing.
    if (auto* memo = qobject_cast<InstructionText*>(edit_); memo && memo->maxLength() > 0) {
        // characterCount() includes the closing paragraph separator, hence the 1. Putting "hello"
        // for "helo" in a box that holds only that word gives 5 - 1 - 4 + 5 = 5, which a limit of
        // 4 refuses.
        const int after = document()->characterCount() - 1 - length + int(with.size());
        if (after > memo->maxLength()) return;
    }
    QTextCursor c(document());
    c.setPosition(position);
    // Keeping the anchor selects the old word, and insertText() then replaces the selection.
    c.setPosition(position + length, QTextCursor::KeepAnchor);
    c.insertText(with);
    // The caret goes behind the word, which then counts as left and is
    // checked again.
    edit_->setTextCursor(c);
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_->viewport() && event->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        if (QMenu* menu = menuAt(e->pos())) {
            // popup() returns while the menu is still open, so the menu has to delete itself when
            // it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(e->globalPos());
            // Stops the event, or the edit's own context menu would open as well. Clicks away from
            // an underlined word go on to it as usual.
            return true;
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void attachSpellCheck(const Settings& settings, QTextEdit* edit) {
    if (!edit || !settings.SpellingWhileTyping) return;
    SpellChecker& checker = spellChecker();
    if (!checker.active() || edit->findChild<SpellHighlighter*>()) return;
    new SpellHighlighter(edit, checker);
}

}  // namespace vx
