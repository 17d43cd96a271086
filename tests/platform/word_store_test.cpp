// The compact word store against Hunspell itself: every word it judges, it
// must judge as Hunspell does, on small dictionaries that use each affix and
// case rule it follows and on the installed English dictionary; the pairs it
// does not follow are left to Hunspell, with the same answers.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.hxx>
#include <memory>

#include "platform/spell_dictionary.h"
#include "platform/word_store.h"
#include "support/testdirs.h"

namespace {

using Answer = vx::WordStore::Answer;

struct Pair {
    const char* name;
    QByteArray aff, dic;
    QStringList words;
};

// Both files of a pair under `dirs`; the .dic's path.
QString write(const vxtest::TestDirs& dirs, const Pair& p) {
    dirs.writeProgramFile(QString(p.name) + ".aff", p.aff);
    return dirs.writeProgramFile(QString(p.name) + ".dic", p.dic);
}

std::string bytesFor(const QString& word, bool utf8) {
    return utf8 ? word.toStdString() : word.toLatin1().toStdString();
}

// The words `store` judges, each as `speller` does.
void expectSameAnswers(const vx::WordStore& store, Hunspell& speller, const QStringList& words) {
    for (const QString& w : words) {
        const Answer a = store.check(w);
        if (a == Answer::Undecided) continue;
        EXPECT_EQ(a == Answer::Known, speller.spell(bytesFor(w, store.utf8()))) << w.toStdString();
    }
}

const QByteArray englishRules =
    "SET UTF-8\n"
    "TRY esianrtolcdugmphbyfvkw\n"
    "ICONV 1\n"
    "ICONV \xe2\x80\x99 '\n"
    "KEEPCASE K\n"
    "FORBIDDENWORD !\n"
    "NEEDAFFIX N\n"
    "PFX U Y 1\n"
    "PFX U 0 un .\n"
    "PFX R N 1\n"
    "PFX R 0 re .\n"
    "PFX E Y 1\n"
    "PFX E y en y\n"
    "SFX S Y 4\n"
    "SFX S y ies [^aeiou]y\n"
    "SFX S 0 s [aeiou]y\n"
    "SFX S 0 es [sxzh]\n"
    "SFX S 0 s [^sxzhy]\n"
    "SFX D Y 3\n"
    "SFX D 0 d e\n"
    "SFX D y ied [^aeiou]y\n"
    "SFX D 0 ed [^ey]\n"
    "SFX M Y 1\n"
    "SFX M 0 's .\n"
    "SFX G N 2\n"
    "SFX G e ing e\n"
    "SFX G 0 ing [^e]\n";

const QByteArray englishWords =
    "16\n"
    "carry/SDU\n"
    "lock/DGUR\n"
    "bake/DG\n"
    "box/S\n"
    "NASA/M\n"
    "McDonald/M\n"
    "iPod/S\n"
    "Paris/M\n"
    "ttest/!\n"
    "tested/!\n"
    "test/SD\n"
    "OpenType/K\n"
    "MCDonald/S\n"
    "cook/N S\n"
    "yard/E po:noun\n"
    "one\\/two\n";

TEST(WordStore, JudgesEveryWordAsHunspellDoes) {
    const QStringList english = {
        "carry", "carries", "carried", "uncarry", "uncarries", "recarry", "Carries", "CARRIES", "carrys",
        "lock", "locked", "locking", "relock", "relocked", "unlocking", "Unlocked", "UNLOCKED", "rlock",
        "bake", "baked", "baking", "bakeing", "box", "boxes", "boxs", "Boxes", "BOXES",
        "NASA", "Nasa", "nasa", "NASA's", "NASA'S", "Nasa's", "McDonald", "MCDONALD", "Mcdonald", "mcdonald",
        "McDonald's", "MCDONALD'S", "MCDONALDS", "Mcdonalds", "MCDonalds", "iPod", "iPods", "IPOD", "Ipod", "ipod", "IPODS", "Paris", "paris", "PARIS",
        "Paris's", "ttest", "Ttest", "TTEST", "tested", "Tested", "TESTED", "test", "tests", "Test", "TEST",
        "OpenType", "OPENTYPE", "Opentype", "opentype", "cook", "cooks", "Cook", "yard", "enard", "enyard", "Enard",
        "one", "two", "don\xe2\x80\x99t", "a", "'", "x'", "'s",
        // Longer than any stem with affixes: a key held down.
        QString(30, 'k'), QString(61, 'k'), QString(400, 'k'), QString(40, 'K'),
    };
    const QByteArray latinRules = "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s [^s]\nPFX A Y 1\nPFX A 0 \xe0 .\n";
    const QByteArray latinWords = "3\ncaf\xe9/S\n\xc9lan/S\nna\xefve\n";
    const QStringList latin = {
        "caf\u00e9", "caf\u00e9s", "Caf\u00e9", "CAF\u00c9S", "\u00e9lan", "\u00c9lan", "\u00c9LANS",
        "na\u00efve", "NA\u00cfVE", "\u00e0caf\u00e9s", "cafe", "\u00e0\u00e9lans",
    };
    // One stem three times over, each with its own ending, among enough
    // other words that the three straddle the store's samples.
    QByteArray homonymWords = "20\n";
    for (char c = 'a'; c < 'p'; ++c) homonymWords += QByteArray("b") + c + "\n";
    homonymWords += "walk/A\nwalk/B\nwalk/C\nzoo\nzoom\n";
    const QByteArray homonymRules = "SET UTF-8\nSFX A Y 1\nSFX A 0 s .\nSFX B Y 1\nSFX B 0 ed .\nSFX C Y 1\nSFX C 0 ing .\n";
    const QStringList homonyms = {"walk", "walks", "walked", "walking", "walkings", "bc", "bo", "bp", "zoo", "zooms"};
    // Lines out of the order of their words, stems given twice (the first
    // one forbidden, or the second), and capitalised forms spelt like a
    // stem before or after them or like another form, among other words
    // out of order around them; two lines end in fields that name no flags.
    QByteArray shuffledWords = "44\naback/!\nabbey/S\n";
    const char* const shuffledLines[] = {
        "walk/S\tN", "rest/!", "Nasa/M", "zebra/S", "NASA/S", "rest/S", "zebra/!", "iPad/S", "IPad/M", "pest/S",
        "pest/!", "MacOS", "Macos/S", "DVD/S", "dvd/M", "WiFi", "ALGOL/M", "Algol/S", "tabby/S is:N", "abbey/!",
        "aback/S"};
    for (const char* l : shuffledLines) {
        shuffledWords += QByteArray(l) + "\n";
        shuffledWords += QByteArray("q") + char('z' - (l[0] + l[1]) % 26) + "/S\n";
    }
    const QStringList shuffled = {
        "walk", "walks", "Walks", "WALKS", "rest", "rests", "Rest", "REST", "RESTS", "Nasa", "NASA", "Nasa's",
        "NASA'S", "NASAS", "Nasas", "nasa", "zebra", "zebras", "ZEBRAS", "iPad", "iPads", "IPAD", "IPADS", "Ipad",
        "Ipads", "IPAD'S", "iPad's", "IPad", "IPad's", "MacOS", "MACOS", "Macos", "macos", "MACOSS", "Macoss",
        "DVD", "DVDs", "DVDS", "Dvd", "Dvds", "dvd", "dvd's", "DVD'S", "pest", "pests", "PEST", "WiFi", "WIFI",
        "Wifi", "ALGOL", "Algol", "ALGOL'S", "Algols", "ALGOLS", "tabby", "tabbies", "abbey", "abbeys", "aback", "abacks", "qa", "qz", "qes"};
    // Every word in capitals with an ending and a first letter of its own:
    // each capitalised form shares only that letter with its stem and the
    // next stem nothing with it, and the forms outgrow the file.
    QByteArray initialWords = "26\n";
    QStringList initials;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QByteArray stem = QByteArray(1, c) + char('A' + (c - 'A' + 7) % 26) + "Q";
        initialWords += stem + "/SM\n";
        const QString w = QString::fromLatin1(stem);
        initials << w << w + "S" << w + "'S" << w.left(1) + w.mid(1).toLower() << w.toLower() + "s" << w + "Z";
    }
    // Stems longer than a line can say it shares, two of them alike in
    // their first three hundred letters, and shorter words after them.
    const QByteArray a300(300, 'a'), a50(50, 'a');
    const QByteArray longWords = "6\n" + a300 + "x/S\n" + a300 + "y/S\n" + a300 + "y\n" + a50 + "b/S\n" +
                                 a50 + "c\n" + "ab/S\n";
    const QStringList longOnes = {a50 + "b", a50 + "bs", a50 + "c", a50 + "cs", a50 + "d", a50, "ab", "abs", "aa"};
    // Over a thousand long words with no flags, each sharing at most its
    // first letter with the one before, so that the store's lines take more
    // room than the file's; short words among them and after them.
    QByteArray unsharedWords = "1251\nmn/S\nzoo/S\nzeal/G\n";
    const QByteArray letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char first = 'a'; first < 'y'; ++first)
        for (char second : letters) unsharedWords += first + (second + QByteArray(140, 'q')) + "\n";
    const QStringList unshared = {"mn", "mns", "Mns", "zoo", "zoos", "ZOOS", "zeal", "zealing", "zeals", "zo", "mnq"};
    // More sets of flags than the store names with one or two bytes, one of
    // them long and with flags twice, capitalised forms among them, and a
    // word given many times over at the start, its ending only in one of
    // its last lines: more than a run of the store's lines between samples.
    QByteArray flagSetWords = "9043\n";
    QStringList flagSets;
    for (int i = 0; i < 40; ++i) flagSetWords += "aardvark/" + QByteArray(1, char('a' + i % 16)) + (i == 35 ? "S" : "") + "\n";
    for (int i = 1; i <= 9000; ++i) {
        QByteArray word = "b";
        for (int v = i; word.size() < 4; v /= 26) word += char('a' + v % 26);
        if (i % 1000 == 0) word = "Mc" + word.toUpper();
        QByteArray flags;
        for (int bit = 0; bit < 14; ++bit)
            if (i & (1 << bit)) flags += char('a' + bit);
        if (i % 3 == 0) flags += 'S';
        if (i % 5 == 0) flags += 'M';
        flagSetWords += word + "/" + flags + "\n";
        if (i % 97 == 0 || i > 8900) {
            const QString w = QString::fromLatin1(word);
            flagSets << w << w + "s" << w + "'s" << w.toUpper() + "S" << w.left(1).toUpper() + w.mid(1) + "'s";
        }
    }
    flagSetWords += "zebra/abcdefghijklmnopqrstuvwxyzABCDEFGHIJLOPQTVWXYZ0123456789SDGM9876543210zyx\n"
                    "zeal/G\n";
    flagSets << "aardvark" << "aardvarks" << "Aardvarks" << "zebra" << "zebras" << "zebraing" << "zebra's"
             << "zealing" << "zeals";
    vxtest::TestDirs dirs;
    for (const Pair& p : {Pair{"english", englishRules, englishWords, english},
                          Pair{"latin", latinRules, latinWords, latin},
                          Pair{"homonyms", homonymRules, homonymWords, homonyms},
                          Pair{"shuffled", englishRules, shuffledWords, shuffled},
                          Pair{"initials", englishRules, initialWords, initials},
                          Pair{"long", englishRules, longWords, longOnes},
                          Pair{"unshared", englishRules, unsharedWords, unshared},
                          Pair{"flag sets", englishRules, flagSetWords, flagSets}}) {
        SCOPED_TRACE(p.name);
        const QString dic = write(dirs, p);
        const QString aff = dic.left(dic.size() - 4) + ".aff";
        auto store = vx::WordStore::open(aff, dic);
        ASSERT_NE(store, nullptr);
        Hunspell speller(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        for (const QString& w : p.words) EXPECT_NE(store->check(w), Answer::Undecided) << w.toStdString();
        expectSameAnswers(*store, speller, p.words);
        // Words added during the run, with their capitalised forms.
        for (const QString& w : {QString("Zorba"), QString("McZorba"), QString("zorbing")}) {
            store->add(w);
            speller.add(bytesFor(w, store->utf8()));
        }
        expectSameAnswers(*store, speller, {"Zorba", "zorba", "ZORBA", "McZorba", "Mczorba", "MCZORBA", "zorbing",
                                            "Zorbing", "ZORBING", "zorbings"});
    }
}

TEST(WordStore, LeavesToHunspellWhatItDoesNotJudge) {
    vxtest::TestDirs dirs;
    const QString dic = write(dirs, {"plain", "SET UTF-8\n", "2\ncat\n3rd\n", {}});
    auto store = vx::WordStore::open(dirs.programDir() + "plain.aff", dic);
    ASSERT_NE(store, nullptr);
    for (const QString& w : {QString("3rd"), QString("well-known"), QString("cat."), QString()})
        EXPECT_EQ(store->check(w), Answer::Undecided) << w.toStdString();

    // Pairs using more of the affix language: Hunspell checks them alone,
    // and the dictionary answers as before.
    const Pair others[] = {
        {"compound", "SET UTF-8\nCOMPOUNDFLAG X\n", "2\nsun/X\nflower/X\n", {"sunflower", "sun", "flowersun", "moon"}},
        {"long flags", "SET UTF-8\nFLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\n", "1\ncat/Aa\n", {"cats", "cat", "catss"}},
        {"continuation", "SET UTF-8\nSFX A Y 1\nSFX A 0 s/B .\nSFX B Y 1\nSFX B 0 y .\n", "1\ncat/A\n",
         {"cats", "catsy", "caty"}},
        {"other encoding", "SET KOI8-R\n", "1\ncat\n", {"cat", "dog"}},
    };
    for (const Pair& p : others) {
        SCOPED_TRACE(p.name);
        const QString path = write(dirs, p);
        const QString aff = path.left(path.size() - 4) + ".aff";
        EXPECT_EQ(vx::WordStore::open(aff, path), nullptr);
        auto dictionary = vx::SpellDictionary::open(path);
        ASSERT_NE(dictionary, nullptr);
        Hunspell speller(QFile::encodeName(aff).constData(), QFile::encodeName(path).constData());
        for (const QString& w : p.words) EXPECT_EQ(dictionary->known(w), speller.spell(w.toStdString())) << w.toStdString();
    }
}

// Suggestions come from Hunspell, read for them: it knows the words added.
TEST(WordStore, SuggestionsKnowTheAddedWords) {
    vxtest::TestDirs dirs;
    const QString dic = write(dirs, {"small", "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n", "2\ncat\nhat\n", {}});
    auto dictionary = vx::SpellDictionary::open(dic);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(dictionary->suggestions("cst", 5).contains("cat"));
    EXPECT_FALSE(dictionary->known("zorba"));
    dictionary->accept("zorba");
    EXPECT_TRUE(dictionary->known("zorba"));
    EXPECT_TRUE(dictionary->suggestions("zorbq", 5).contains("zorba"));
    EXPECT_TRUE(dictionary->suggestions("cst", 5).contains("cat"));
}

// The words of the English dictionary the program uses by default, each as
// written, capitalised and in capitals, and with endings and beginnings
// glued on (most of them wrong), judged as Hunspell does.
TEST(WordStore, TheInstalledEnglishDictionaryAsHunspell) {
    const QString dic = vx::findDictionary("", "/nonexistent/");
    if (dic.isEmpty()) GTEST_SKIP() << "no English dictionary installed";
    const QString aff = dic.left(dic.size() - 4) + ".aff";
    auto store = vx::WordStore::open(aff, dic);
    ASSERT_NE(store, nullptr) << "the English dictionary is one the store reads";
    Hunspell speller(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    QFile file(dic);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const char* const endings[] = {"s", "es", "ies", "ed", "d", "ied", "ing", "er", "est", "ly", "ness", "'s",
                                   "able", "ion", "ive", "ment", "th", "ers", "ings"};
    const char* const beginnings[] = {"re", "un", "in", "de", "dis", "con", "pro"};
    QStringList words;
    int stems = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QString stem = QString::fromUtf8(lines[i].left(lines[i].indexOf('/'))).trimmed();
        if (stem.isEmpty()) continue;
        ++stems;
        words << stem << stem.toUpper() << stem.left(1).toUpper() + stem.mid(1) << stem.toLower();
        // Every third stem with everything glued on: the whole list takes
        // Hunspell too long.
        if (i % 3) continue;
        const QString cut = stem.left(stem.size() - 1);
        for (const char* e : endings) words << stem + e << cut + e << (stem + e).toUpper();
        for (const char* b : beginnings) words << b + stem << b + stem + "s" << b + cut + "ed";
    }
    ASSERT_GT(stems, 40000);
    int judged = 0, known = 0;
    for (const QString& w : words) {
        const Answer a = store->check(w);
        if (a == Answer::Undecided) continue;
        ++judged;
        known += a == Answer::Known;
        ASSERT_EQ(a == Answer::Known, speller.spell(w.toStdString())) << w.toStdString();
    }
    // Most of the words are judged, and both ways.
    EXPECT_GT(judged, words.size() * 9 / 10);
    EXPECT_GT(known, judged / 10);
    EXPECT_LT(known, judged * 9 / 10);
}

// The installed English dictionary with its lines the other way round, and
// its words that carry flags given once more in capitals: nothing is in
// the order of the words, as a dictionary may be, and the store still
// judges its words as Hunspell does with the same file.
TEST(WordStore, ADictionaryInNoOrderAsHunspell) {
    const QString installed = vx::findDictionary("", "/nonexistent/");
    if (installed.isEmpty()) GTEST_SKIP() << "no English dictionary installed";
    QList<QByteArray> lines = vxtest::readFile(installed).split('\n');
    ASSERT_GT(lines.size(), 40000);
    const QByteArray count = lines.takeFirst();
    QByteArray reversed = count + "\n";
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        reversed += lines[i] + "\n";
        if (i % 7 == 0 && lines[i].contains('/')) reversed += lines[i].toUpper() + "\n";
    }
    vxtest::TestDirs dirs;
    dirs.writeProgramFile("reversed.aff", vxtest::readFile(installed.left(installed.size() - 4) + ".aff"));
    const QString dic = dirs.writeProgramFile("reversed.dic", reversed);
    const QString aff = dirs.programDir() + "reversed.aff";
    auto store = vx::WordStore::open(aff, dic);
    ASSERT_NE(store, nullptr);
    Hunspell speller(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    int judged = 0;
    for (qsizetype i = 0; i < lines.size(); i += 3) {
        const QString stem = QString::fromUtf8(lines[i].left(lines[i].indexOf('/'))).trimmed();
        if (stem.isEmpty()) continue;
        const QString capital = stem.left(1).toUpper() + stem.mid(1);
        for (const QString& w : {stem, stem.toUpper(), capital, stem.toLower(), stem + "s", stem.toUpper() + "'S",
                                 capital + "'s"}) {
            const Answer a = store->check(w);
            if (a == Answer::Undecided) continue;
            ++judged;
            ASSERT_EQ(a == Answer::Known, speller.spell(w.toStdString())) << w.toStdString();
        }
    }
    EXPECT_GT(judged, 100000);
}

}  // namespace
