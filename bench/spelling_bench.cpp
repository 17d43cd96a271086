// The spell check's cost at each keystroke in a full input box (512
// characters, about ninety words): the typing itself with and without the
// check, and the first check of a text whose words have not been seen yet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>

#include "platform/spell_dictionary.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/spell_check.h"

namespace {

// The session the measured boxes work with.
vx::Session& session() {
    static vx::Session s;
    return s;
}

// Real sentences with a few misspellings, cut to one character short of the
// box's limit so that one more can be typed.
QString fullBox() {
    return QString("My dog Rex likes to run in the park evry morning before school. He chases the "
                   "ducks but he never catches one becuase they fly away. ")
        .repeated(4)
        .left(511);
}

bool configure(bool check) {
    session().settings.SpellingWhileTyping = check;
    // The installed American dictionary: what a school gets by default.
    vx::spellChecker().configure(check ? vx::findDictionary("", "") : QString(), QString());
    return !check || vx::spellChecker().active();
}

// The installed American dictionary opened; none, and the benchmark is
// skipped, where it is missing.
std::unique_ptr<vx::SpellDictionary> installedDictionary(benchmark::State& state) {
    auto dictionary = vx::SpellDictionary::open(vx::findDictionary("", ""));
    if (!dictionary) state.SkipWithError("no dictionary installed");
    return dictionary;
}

// The lesson's input box, shown and filled to its limit, the caret at its end.
struct FullInputBox {
    InstructionBox box{session()};
    FullInputBox() {
        session().screens.InputBox = &box;
        MakeInputBox(&box);
        box.show();
        box.Memo->setPlainText(fullBox());
        box.Memo->moveCursor(QTextCursor::End);
        QApplication::processEvents();
    }
    ~FullInputBox() { session().screens.InputBox = nullptr; }
};

// One keystroke at the end of the box and one Backspace, as typed: a letter
// (the caret stays in its word) or a blank (the caret leaves the word, which
// is then checked, and comes back to it).
void BM_TypeIntoFullBox(benchmark::State& state) {
    const bool check = state.range(0) != 0;
    const bool blank = state.range(1) != 0;
    if (!configure(check)) {
        state.SkipWithError("no dictionary installed");
        return;
    }
    FullInputBox full;
    InstructionBox& box = full.box;
    for (auto _ : state) {
        QTest::keyClick(box.Memo, blank ? Qt::Key_Space : Qt::Key_S);
        QTest::keyClick(box.Memo, Qt::Key_Backspace);
    }
    state.SetLabel(std::string(check ? "with the check, " : "without, ") + (blank ? "blank" : "letter") +
                   " and Backspace");
}
BENCHMARK(BM_TypeIntoFullBox)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// What the check adds to one keystroke: the underlines of the box's text
// found again (the words are known from earlier keystrokes).
void BM_CheckFullBoxAtKeystroke(benchmark::State& state) {
    if (!configure(true)) {
        state.SkipWithError("no dictionary installed");
        return;
    }
    FullInputBox full;
    InstructionBox& box = full.box;
    auto* highlighter = box.Memo->findChild<vx::SpellHighlighter*>();
    for (auto _ : state) highlighter->rehighlightBlock(box.Memo->document()->firstBlock());
    state.SetLabel(std::to_string(highlighter->underlined(0).size()) + " words underlined");
}
BENCHMARK(BM_CheckFullBoxAtKeystroke)->Unit(benchmark::kMicrosecond);

// The dictionary's own work for every word of the box, none of them seen
// before: the most one check of the box can cost (a pasted text).
void BM_CheckEveryWordUnseen(benchmark::State& state) {
    auto dictionary = installedDictionary(state);
    if (!dictionary) return;
    const QString text = fullBox();
    const auto words = vx::wordsOf(text);
    for (auto _ : state)
        for (const vx::WordRange& w : words) benchmark::DoNotOptimize(dictionary->known(text.mid(w.start, w.length)));
    state.SetLabel(std::to_string(words.size()) + " words");
}
BENCHMARK(BM_CheckEveryWordUnseen)->Unit(benchmark::kMicrosecond);

// Opening the dictionary, once per lesson start.
void BM_OpenDictionary(benchmark::State& state) {
    const QString path = vx::findDictionary("", "");
    if (path.isEmpty()) {
        state.SkipWithError("no dictionary installed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(vx::SpellDictionary::open(path));
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond);

// The right-click menu's suggestions for one misspelt word.
void BM_SuggestionsForOneWord(benchmark::State& state) {
    auto dictionary = installedDictionary(state);
    if (!dictionary) return;
    for (auto _ : state) benchmark::DoNotOptimize(dictionary->suggestions(QStringLiteral("becuase"), 5));
}
BENCHMARK(BM_SuggestionsForOneWord)->Unit(benchmark::kMillisecond);

}  // namespace
