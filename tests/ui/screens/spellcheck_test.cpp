// The spell check of the input boxes: which words are underlined and when,
// the right-click menu, Ignore and the student's word list, and that the
// typed text and the box's answer rules are left exactly as they were.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <cerrno>
#include <memory>

#include "core/error.h"
#include "platform/plugins.h"
#include "platform/save_file.h"
#include "platform/spell_dictionary.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "support/wait_until.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/spell_check.h"
#include "ui/screens/workspace_boxes.h"

namespace {

using vx::WordRange;
using Ranges = std::vector<WordRange>;

// The .aff file of the same name beside it belongs to the dictionary; tests that work on a copy
// have to copy both.
QString smallDictionary() { return vxtest::sourceDir() + "tests/fixtures/spelling/small.dic"; }

// Points the shared spell checker at the small dictionary and at a word list in the test's own
// record folder. The checker outlives a test, so each one configures it anew and TearDown() unsets
// it.
class SpellCheck : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        wordList = dirs.recordDir() + "JaneDoe4B.WDS";
        vx::spellChecker().configure(smallDictionary(), wordList);
        // Without a working dictionary the boxes get no highlighter, and underlined() would then
        // follow a null pointer.
        ASSERT_TRUE(vx::spellChecker().active());
    }
    // The boxes are closed before the session they were built on is reset. The write fault is
    // removed as well, since it would otherwise make the writes of later tests fail.
    void TearDown() override {
        for (InstructionBox* b : boxes) CloseBox(b);
        vx::spellChecker().configure(QString(), QString());
        vx::setWriteFaultInjector(nullptr);
        vxtest::resetSession();
    }
    // An input box as the lesson makes one.
    InstructionBox* inputBox() {
        // Whether the box gets a highlighter is settled in these steps, from the session's
        // setting, the checker's dictionary and the lesson's replay flag. A test that wants one of
        // them different must set it before the call.
        auto* box = new InstructionBox(vxtest::session());
        // The reference holds only the latest box; an earlier one stays open but is no longer the
        // session's input box.
        vxtest::screens().InputBox = box;
        MakeInputBox(box);
        box->show();
        boxes.push_back(box);
        return box;
    }
    // The highlighter is found as a child of the box's text field; null means that the box is not
    // checked.
    static vx::SpellHighlighter* highlighter(InstructionBox* box) {
        return box->Memo->findChild<vx::SpellHighlighter*>();
    }
    // Ranges are pairs of start and length. The box must have a highlighter, as the pointer is not
    // tested here.
    static Ranges underlined(InstructionBox* box) { return highlighter(box)->underlined(0); }
    // Viewport point in the middle of the character at `position`.
    static QPoint pointAt(InstructionBox* box, int position) {
        // Works on a cursor of its own. Moving the box's cursor would change which word counts as
        // being typed, and with it the underlines. The character must exist and must not be the
        // last on a wrapped line, since the point lies halfway between its two edges.
        QTextCursor c(box->Memo->document());
        c.setPosition(position);
        const QRect left = box->Memo->cursorRect(c);
        c.setPosition(position + 1);
        const QRect right = box->Memo->cursorRect(c);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }
    // Separators are left out, so that the number of texts is the number of choices.
    static QStringList actionTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        return texts;
    }
    // Gives null when no action has exactly this text, so callers first make sure that the entry
    // is there.
    static QAction* action(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }

    vxtest::TestDirs dirs;
    QString wordList;
    // The boxes TearDown() has to close. A test that closes one itself must take it out, or it
    // would be closed twice.
    std::vector<InstructionBox*> boxes;
};

// Each range is a start and a length. In "don't 'quote' dogs'" the inner apostrophe belongs to the
// word, giving {0, 5}, while quotes at either end do not, giving {7, 5} and {14, 4}. A run
// touching a digit is dropped whole, so "3rd" and "B12" give nothing, and a hyphen separates two
// words.
TEST(SpellWords, WordsAreRunsOfLettersWithApostrophesInside) {
    struct Case {
        const char* name;
        QString text;
        Ranges words;
    } cases[] = {
        {"plain", "the cat sat", {{0, 3}, {4, 3}, {8, 3}}},
        {"apostrophe inside", "don't 'quote' dogs'", {{0, 5}, {7, 5}, {14, 4}}},
        {"typographic apostrophe", QString("it") + QChar(0x2019) + "s", {{0, 4}}},
        {"digits left out", "3rd B12 cat 2", {{8, 3}}},
        {"punctuation and accents", "caf\u00e9, well-known!", {{0, 4}, {6, 4}, {11, 5}}},
        {"nothing", " .,; ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vx::wordsOf(c.text), c.words);
    }
}

TEST_F(SpellCheck, AnUnknownWordIsUnderlinedOnceTheStudentLeavesIt) {
    InstructionBox* box = inputBox();
    ASSERT_NE(highlighter(box), nullptr);
    // The cursor stands right behind "cst", which still counts as being in the word.
    QTest::keyClicks(box->Memo, "the cst");
    EXPECT_EQ(underlined(box), Ranges{}) << "the word being typed is not marked";
    QTest::keyClicks(box->Memo, " sat on teh mat");
    // In "the cst sat on teh mat" the two unknown words start at 4 and 15. The last word has the
    // cursor but is a known one.
    EXPECT_EQ(underlined(box), (Ranges{{4, 3}, {15, 3}}));
    // Back into a marked word: it is being typed again.
    QTextCursor c = box->Memo->textCursor();
    // Position 6 lies inside "cst", which covers 4 to 6, so only the mark at 15 is left.
    c.setPosition(6);
    box->Memo->setTextCursor(c);
    EXPECT_EQ(underlined(box), (Ranges{{15, 3}}));
    // Position 0 touches only "the", a known word, so both marks come back.
    c.setPosition(0);
    box->Memo->setTextCursor(c);
    EXPECT_EQ(underlined(box), (Ranges{{4, 3}, {15, 3}}));
}

TEST_F(SpellCheck, TheUnderlinesLeaveTheTextAndTheAnswerRulesAlone) {
    InstructionBox* box = inputBox();
    // The program's own text, not the student's: OK must still refuse it.
    SetInputText(box, "teh cst sat");
    // Brings the cursor to a known place. It ends behind "sat", which is spelt right, so neither
    // of the two wrong words is spared as the one being typed.
    box->Memo->moveCursor(QTextCursor::Start);
    box->Memo->moveCursor(QTextCursor::End);
    EXPECT_EQ(underlined(box), (Ranges{{0, 3}, {4, 3}}));
    EXPECT_EQ(box->Memo->toPlainText(), "teh cst sat");
    EXPECT_EQ(GetInputText(box), "teh cst sat");
    // Underlining must not count as an edit: it neither marks the document as changed nor leaves a
    // step to undo.
    EXPECT_FALSE(box->Memo->document()->isModified());
    EXPECT_FALSE(box->Memo->document()->isUndoAvailable());
    box->PressBClick();
    EXPECT_FALSE(box->answered());
}

TEST_F(SpellCheck, TheMenuOffersSuggestionsIgnoreAndTheWordList) {
    InstructionBox* box = inputBox();
    QTest::keyClicks(box->Memo, "the cst sat ");
    EXPECT_EQ(vx::spellChecker().suggestions("cst").size() <= vx::SpellChecker::MostSuggestions, true);

    // A right click on a word that is not marked opens the usual menu.
    EXPECT_EQ(highlighter(box)->menuAt(pointAt(box, 1)), nullptr);

    // The caller owns the menu. Position 5 is the "s" of "cst", which covers 4 to 6.
    std::unique_ptr<QMenu> menu(highlighter(box)->menuAt(pointAt(box, 5)));
    ASSERT_NE(menu, nullptr);
    const QStringList texts = actionTexts(menu.get());
    // At least one suggestion and the two fixed entries, which always come last.
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts.contains("cat")) << texts.join(", ").toStdString();
    EXPECT_LE(texts.size(), vx::SpellChecker::MostSuggestions + 2);
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"Ignore", "Add to My Words"}));
    EXPECT_EQ(box->Memo->toPlainText(), "the cst sat ") << "opening the menu changes nothing";

    // Only the word is replaced; the blank typed after it stays.
    action(menu.get(), "cat")->trigger();
    EXPECT_EQ(box->Memo->toPlainText(), "the cat sat ");
    EXPECT_EQ(underlined(box), Ranges{});
}

TEST_F(SpellCheck, ASuggestionThatWouldOverfillTheBoxIsNotPut) {
    InstructionBox* box = inputBox();
    // 512 characters: a misspelt word whose suggestion is one letter longer.
    const QString text = QString("ca ") + QString(509, QLatin1Char('.'));
    box->Memo->setPlainText(text);
    // Moves the cursor away from "ca", which would otherwise go unmarked as the word being typed.
    // The dots form no word.
    box->Memo->moveCursor(QTextCursor::End);
    ASSERT_EQ(underlined(box), (Ranges{{0, 2}}));
    std::unique_ptr<QMenu> menu(highlighter(box)->menuAt(pointAt(box, 0)));
    ASSERT_NE(menu, nullptr);
    QAction* longer = nullptr;
    // The two fixed entries are longer and a separator has no text, so a text of three letters can
    // only be a suggestion.
    for (QAction* a : menu->actions())
        if (a->text().size() == 3) longer = a;
    ASSERT_NE(longer, nullptr) << actionTexts(menu.get()).join(", ").toStdString();
    longer->trigger();
    // Putting the three-letter word would make 513 characters. The text stays whole: neither is
    // the word replaced nor the end cut off.
    EXPECT_EQ(box->Memo->toPlainText(), text);
}

TEST_F(SpellCheck, IgnoreLastsForTheRunInEveryBox) {
    InstructionBox* first = inputBox();
    QTest::keyClicks(first->Memo, "teh dog ");
    std::unique_ptr<QMenu> menu(highlighter(first)->menuAt(pointAt(first, 1)));
    ASSERT_NE(menu, nullptr);
    action(menu.get(), "Ignore")->trigger();
    EXPECT_EQ(underlined(first), Ranges{});
    EXPECT_EQ(first->Memo->toPlainText(), "teh dog ");
    EXPECT_FALSE(QFile::exists(wordList)) << "Ignore writes nothing";

    // The menu acts on the first box, so it goes before that box is closed.
    menu.reset();
    CloseBox(first);
    // The first box is closed already; this keeps TearDown() from closing it again.
    boxes.clear();
    InstructionBox* second = inputBox();
    QTest::keyClicks(second->Memo, "teh cst ");
    // "teh" stays ignored in a new box, while "cst", which was never ignored, is marked.
    EXPECT_EQ(underlined(second), (Ranges{{4, 3}}));
}

TEST_F(SpellCheck, TheStudentsWordsAreWrittenAndReadBack) {
    InstructionBox* box = inputBox();
    QTest::keyClicks(box->Memo, "Zorba ran far ");
    ASSERT_EQ(underlined(box), (Ranges{{0, 5}}));
    std::unique_ptr<QMenu> menu(highlighter(box)->menuAt(pointAt(box, 2)));
    ASSERT_NE(menu, nullptr);
    action(menu.get(), "Add to My Words")->trigger();
    EXPECT_EQ(underlined(box), Ranges{});
    // The file holds one word to a line, each ended by a carriage return and a line feed.
    EXPECT_EQ(vxtest::readFile(wordList), QByteArray("Zorba\r\n"));
    vx::spellChecker().addToWordList(QString("Ren") + QChar(0xE9) + "e");
    // The accented letter is stored as the single byte E9, not as UTF-8. The literal is split
    // after it because the following "e" would otherwise be read as part of the hex escape. The
    // second word is added behind the first, which stays.
    EXPECT_EQ(vxtest::readFile(wordList), QByteArray("Zorba\r\nRen\xe9" "e\r\n"));

    // The next lesson start of the student reads them again.
    vx::spellChecker().configure(smallDictionary(), wordList);
    EXPECT_TRUE(vx::spellChecker().known("Zorba"));
    EXPECT_TRUE(vx::spellChecker().known(QString("Ren") + QChar(0xE9) + "e"));
    // Another student's list is another file.
    vx::spellChecker().configure(smallDictionary(), dirs.recordDir() + "SamLee4B.WDS");
    // Words learnt from one student's list must not stay known for the next.
    EXPECT_FALSE(vx::spellChecker().known("Zorba"));
}

TEST_F(SpellCheck, AWordListThatCannotBeWrittenSaysSoAndKeepsTheWordMarked) {
    // Fails only the write step, with the error of a full disk; returning 0 lets the other steps
    // go on.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Write ? ENOSPC : 0; });
    EXPECT_THROW(vx::spellChecker().addToWordList("Zorba"), vx::VxError);
    // The word becomes known only once it is saved, so the checker and the file cannot disagree.
    // The failed attempt leaves no file behind.
    EXPECT_FALSE(vx::spellChecker().known("Zorba"));
    EXPECT_FALSE(QFile::exists(wordList));
}

TEST_F(SpellCheck, TheItemEditorIsCheckedAndGivesBackTheItemAsItWas) {
    const std::string item = "teh cst sat on the mat";
    vx::openItemInputBox(vxtest::session(), "Edit", &item);
    InstructionBox* box = vxtest::screens().ItemInputBox;
    ASSERT_NE(box, nullptr);
    ASSERT_NE(highlighter(box), nullptr);
    // As above, the cursor ends in "mat", a known word, so both wrong words are marked.
    box->Memo->moveCursor(QTextCursor::Start);
    box->Memo->moveCursor(QTextCursor::End);
    EXPECT_EQ(underlined(box), (Ranges{{0, 3}, {4, 3}}));
    // The misspelt item comes back letter for letter; the check neither corrects it nor adds to
    // it.
    EXPECT_EQ(vx::finishItemInputBox(vxtest::screens()), item);
}

TEST_F(SpellCheck, NoCheckWhenTurnedOffOrWithoutADictionary) {
    vxtest::session().settings.SpellingWhileTyping = false;
    EXPECT_EQ(highlighter(inputBox()), nullptr);
    // Switched on again, so that the next missing highlighter can only be due to the missing
    // dictionary.
    vxtest::session().settings.SpellingWhileTyping = true;
    vx::spellChecker().configure(dirs.programDir() + "missing.dic", wordList);
    EXPECT_FALSE(vx::spellChecker().active());
    EXPECT_EQ(highlighter(inputBox()), nullptr);
    // A read-only text (directions, help) is never checked.
    auto* shown = new InstructionBox(vxtest::session());
    boxes.push_back(shown);
    // The checker works again and the setting is on, so it is the kind of box that keeps the check
    // away here.
    vx::spellChecker().configure(smallDictionary(), wordList);
    ShowBoxText(shown, "teh cst");
    EXPECT_EQ(highlighter(shown), nullptr);
}

// The dictionary is read when a box first needs it, not while the lesson
// merely runs: a copy removed before the first input box is never read.
TEST_F(SpellCheck, TheDictionaryIsReadWhenABoxFirstNeedsIt) {
    const QString aff = dirs.programDir() + "late.aff", dic = dirs.programDir() + "late.dic";
    ASSERT_TRUE(QFile::copy(vxtest::sourceDir() + "tests/fixtures/spelling/small.aff", aff));
    ASSERT_TRUE(QFile::copy(smallDictionary(), dic));
    // Only names the files; nothing has been read yet when this returns.
    vx::spellChecker().configure(dic, wordList);
    // Gives a read put off to the event loop the chance to happen before the file goes, which
    // would make the check below fail.
    vx::processPendingEvents();
    ASSERT_TRUE(QFile::remove(dic));
    EXPECT_EQ(highlighter(inputBox()), nullptr);
    // Once read, the dictionary stays for the lesson's later boxes.
    ASSERT_TRUE(QFile::copy(smallDictionary(), dic));
    vx::spellChecker().configure(dic, wordList);
    // The failed attempt is not held against the path: after a new configure() the same file is
    // tried again.
    EXPECT_NE(highlighter(inputBox()), nullptr);
    ASSERT_TRUE(QFile::remove(dic));
    // The file is gone once more, so this box can only be served by the dictionary held in memory.
    EXPECT_NE(highlighter(inputBox()), nullptr);
}

// A lesson start keeps a dictionary read from the same file (removed here,
// so that reading it again would fail) as long as it need not forget a word.
TEST_F(SpellCheck, ALessonStartKeepsTheDictionaryUnlessItMustForgetWords) {
    const QString aff = dirs.programDir() + "kept.aff", dic = dirs.programDir() + "kept.dic";
    // QFile::copy does not overwrite, so the files must be absent before each install().
    const auto install = [&] {
        return QFile::copy(vxtest::sourceDir() + "tests/fixtures/spelling/small.aff", aff) &&
               QFile::copy(smallDictionary(), dic);
    };
    const auto remove = [&] { return QFile::remove(aff) && QFile::remove(dic); };
    // Writes a word list in the checker's own file format and gives back its path. The file is
    // closed on leaving, so its contents are complete before configure() gets the path.
    const auto listOf = [&](const char* name, const QStringList& words) {
        const QString path = dirs.recordDir() + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vx::encodeWordList(words));
        return path;
    };
    const QString zorba = listOf("ZorbaOnly.WDS", {"Zorba"});
    const QString both = listOf("Both.WDS", {"Zorba", "Quux"});
    const QString none = listOf("None.WDS", {});
    ASSERT_TRUE(install());
    vx::spellChecker().configure(dic, zorba);
    // Asking for a word makes sure that the dictionary has been read before its files are removed.
    ASSERT_TRUE(vx::spellChecker().known("Zorba"));
    ASSERT_FALSE(vx::spellChecker().known("Quux"));
    ASSERT_TRUE(remove());

    // The order of the cases matters. From {Zorba} to {Zorba, Quux} the checker only has to learn
    // a word. The other way round it would have to forget Quux and read the removed files again.
    struct Case {
        const char* name;
        QString list;
        bool zorbaKnown, quuxKnown;
    } kept[] = {
        {"the same student again", zorba, true, false},
        {"a list holding the known words and more", both, true, true},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        vx::spellChecker().configure(dic, c.list);
        ASSERT_TRUE(vx::spellChecker().active());
        EXPECT_EQ(vx::spellChecker().known("Zorba"), c.zorbaKnown);
        EXPECT_EQ(vx::spellChecker().known("Quux"), c.quuxKnown);
        // An unknown word is still refused, so the kept dictionary really judges and does not let
        // everything pass.
        EXPECT_FALSE(vx::spellChecker().known("cst"));
    }
    // A student without those words: the dictionary is read afresh.
    vx::spellChecker().configure(dic, none);
    // Zorba and Quux have to be forgotten, which calls for a fresh read, and the files are gone.
    EXPECT_FALSE(vx::spellChecker().active());
    ASSERT_TRUE(install());
    vx::spellChecker().configure(dic, none);
    ASSERT_TRUE(vx::spellChecker().active());
    EXPECT_FALSE(vx::spellChecker().known("Zorba"));
    EXPECT_FALSE(vx::spellChecker().known("Quux"));
}

// An input box made while a replay catches up gets the check once the
// screens show, underlining as a box checked from the start does.
TEST_F(SpellCheck, AnInputBoxMadeDuringAReplayIsCheckedOnceShown) {
    InstructionBox* fresh = inputBox();
    // The flag is up only while the second box is made. Being lowered again does not by itself
    // give that box a highlighter.
    vxtest::session().lesson.Replaying = true;
    InstructionBox* replayed = inputBox();
    vxtest::session().lesson.Replaying = false;
    EXPECT_EQ(highlighter(replayed), nullptr);
    for (InstructionBox* box : {fresh, replayed}) {
        // Both boxes get the same text, with the cursor behind the known word "sat", so their
        // underlines can be compared.
        box->Memo->setPlainText("teh cst sat");
        box->Memo->moveCursor(QTextCursor::End);
    }
    // The check is added to the box that the session's reference names, so this must be the
    // replayed one.
    ASSERT_EQ(vxtest::screens().InputBox, replayed);
    CheckSpellingOfInputBoxes(vxtest::session());
    ASSERT_NE(highlighter(replayed), nullptr);
    const Ranges expected{{0, 3}, {4, 3}};
    // A highlighter attached to existing text does its first pass from the event loop, so the
    // underlines need a wait.
    EXPECT_TRUE(vxtest::waitUntil([&] { return underlined(replayed) == expected; }));
    EXPECT_EQ(underlined(fresh), expected);
}

// The hold file's extension is replaced, or added if there is none. The dot in the folder name
// "rec.d" must not be taken for the start of an extension.
TEST(SpellWordList, LivesBesideTheHoldFile) {
    EXPECT_EQ(vx::wordListPath("/school/records/JaneDoe4B.HLD"), "/school/records/JaneDoe4B.WDS");
    EXPECT_EQ(vx::wordListPath("/school/rec.d/JaneDoe4B"), "/school/rec.d/JaneDoe4B.WDS");
}

// A setting may be a bare name, a relative path or an absolute path, with or without .dic. It is
// found only if both files of the pair exist; otherwise the result is empty.
TEST(SpellDictionaries, ASettingNamesADictionaryOrAPath) {
    vxtest::TestDirs dirs;
    const QByteArray aff = vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/spelling/small.aff");
    const QByteArray dic = vxtest::readFile(smallDictionary());
    dirs.writeProgramFile("school.aff", aff);
    dirs.writeProgramFile("school.dic", dic);
    dirs.writeProgramFile("only.dic", dic);  // no .aff beside it
    const std::string program = dirs.programDir().toStdString();
    struct Case {
        const char* name;
        std::string setting;
        QString found;
    } cases[] = {
        {"a name in the program folder", "school", dirs.programDir() + "school.dic"},
        {"a relative path", "school.dic", dirs.programDir() + "school.dic"},
        {"an absolute path without extension", (dirs.programDir() + "school").toStdString(),
         dirs.programDir() + "school.dic"},
        {"a pair without its .aff", "only", QString()},
        {"a name that is not installed", "xx_NOPE", QString()},
        {"a name with odd characters is no name", "school*", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vx::findDictionary(c.setting, program), c.found);
    }
    EXPECT_NE(vx::SpellDictionary::open(dirs.programDir() + "school.dic"), nullptr);
    // Opening checks for the .aff as well, so a path that did not come from findDictionary()
    // cannot give half a dictionary.
    EXPECT_EQ(vx::SpellDictionary::open(dirs.programDir() + "only.dic"), nullptr);
}

// Linux lists in this file what is mapped into the running process, so a loaded library shows up
// by its file name.
bool hunspellMapped() { return vxtest::readFile("/proc/self/maps").contains("libhunspell"); }

// Hunspell is a plugin beside the program, loaded for the first word the
// word store leaves to it: the store's own words need none of it.
TEST(SpellDictionaries, HunspellIsLoadedOnlyForWhatTheStoreLeavesToIt) {
    // A library loaded earlier in the same process is still mapped, and the checks below could
    // then not tell who loaded it.
    if (hunspellMapped()) GTEST_SKIP() << "an earlier test of this run has loaded it";
    auto dictionary = vx::SpellDictionary::open(smallDictionary());
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(dictionary->known("cat"));
    EXPECT_FALSE(dictionary->known("cst"));
    dictionary->accept("Zorba");
    EXPECT_TRUE(dictionary->known("Zorba"));
    // Must come before the hyphenated word: up to here a known, an unknown and an accepted word
    // were all judged by the store alone.
    EXPECT_FALSE(hunspellMapped());
    // The store does not decide a word with a hyphen, so this question is what loads the plugin.
    EXPECT_FALSE(dictionary->known("teh-cst"));
    EXPECT_TRUE(hunspellMapped());
}

// Where the plugin cannot be loaded the store still judges its words; a word
// it leaves undecided counts as known, a dictionary it cannot read is none,
// and there are no suggestions.
TEST(SpellDictionaries, WithoutTheHunspellPluginTheStoreJudgesAlone) {
    vxtest::TestDirs dirs;
    // COMPOUNDFLAG lets words carrying the flag X be joined, so "sunflower" is correct although
    // only "sun" and "flower" are listed.
    dirs.writeProgramFile("compound.aff", "SET UTF-8\nCOMPOUNDFLAG X\n");
    const QString compound = dirs.writeProgramFile("compound.dic", "2\nsun/X\nflower/X\n");
    // An empty folder; as the only plugin folder it makes sure that none is found.
    QTemporaryDir noPlugins;
    struct Case {
        QString word;
        // The expected answer with the plugin and without it. Only the hyphenated word differs, as
        // the store cannot decide it and lets it pass.
        bool withPlugin, without;
    } cases[] = {
        {"cat", true, true},
        {"cst", false, false},
        {"teh-cst", false, true},
    };
    // The round with the plugin runs first, so the second one also shows that dictionaries opened
    // later do without it although it was loaded before.
    for (bool plugin : {true, false}) {
        SCOPED_TRACE(plugin ? "with the plugin" : "without it");
        vx::setPluginDirs(plugin ? QStringList() : QStringList{noPlugins.path()});
        for (const Case& c : cases)
            EXPECT_EQ(vx::SpellDictionary::open(smallDictionary())->known(c.word), plugin ? c.withPlugin : c.without)
                << c.word.toStdString();
        auto compounds = vx::SpellDictionary::open(compound);
        // The store cannot read a dictionary with compounds on its own, so opening succeeds
        // exactly when the plugin is there.
        ASSERT_EQ(compounds != nullptr, plugin);
        if (compounds) {
            EXPECT_TRUE(compounds->known("sunflower"));
            EXPECT_FALSE(compounds->known("moon"));
        }
        auto small = vx::SpellDictionary::open(smallDictionary());
        EXPECT_EQ(small->suggestions("cst", 5).contains("cat"), plugin);
        // Accepted words are kept by the store, so they work in both rounds.
        small->accept("Zorba");
        EXPECT_TRUE(small->known("Zorba"));
    }
    // The plugin folders are shared by the whole process; later tests need the usual ones back.
    vx::setPluginDirs({});
}

}  // namespace
