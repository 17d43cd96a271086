/*
 * Covers the text helpers that split lines into sentences, shorten clipboard text, tell plain
 * files from others and decode imported bytes. Most tests run a table of named cases, so a failure
 * names the case that broke. The limits are tried on both sides, at the last value accepted and
 * the first one refused. Only the plain-file check touches the disk, through a fixture that writes
 * each sample to a temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/error.h"
#include "core/text_split.h"
#include "system/system_storage.h"

namespace {

using Lines = std::vector<std::string>;

// Each full stop ends a sentence, whatever follows it. "3.14 or so... ok" therefore breaks after
// "3.", then after "so.", and the two remaining stops become sentences of their own. An empty
// string in the result stands for a paragraph break.
TEST(SplitSentences, FullStopsEndSentencesAndEmptyLinesBreakParagraphs) {
    struct Case {
        const char* name;
        Lines lines;
        Lines sentences;
    };
    const Case cases[] = {
        {"run-on across lines", {"First line. Second line", "", "Third."}, {"First line.", "Second line", "", "Third."}},
        {"abbreviation splits", {"Dr. Smith arrived."}, {"Dr.", "Smith arrived."}},
        {"three empty lines", {"A.", "", "", "", "B."}, {"A.", "", "", "", "B."}},
        {"empty lines at the start and end kept", {"", "A.", ""}, {"", "A.", ""}},
        {"questions do not end sentences", {"Why? Because! Yes."}, {"Why? Because! Yes."}},
        {"decimal and ellipsis", {"Pi is 3.14 or so... ok"}, {"Pi is 3.", "14 or so.", ".", ".", "ok"}},
        {"joined with one blank", {"  The cat  ", "\tsat on the mat. "}, {"The cat sat on the mat."}},
        {"control bytes trimmed", {"\x01Hi.\x02"}, {"Hi."}},
        {"blank-only line is a break", {"A", "   ", "B"}, {"A", "", "B"}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases) {
        const vx::SentenceSplit split = vx::splitSentences(c.lines);
        // An empty list of lines is also a success, with no sentences.
        EXPECT_TRUE(split.ok) << c.name;
        EXPECT_EQ(split.sentences, c.sentences) << c.name;
    }
}

TEST(SplitSentences, SentencesLongerThan512AreRefused) {
    // One short of the limit, so the cases add a single character to reach 512 and two to reach
    // 513.
    const std::string s511(511, 'x');
    struct Case {
        const char* name;
        Lines lines;
        bool ok;
        // Sentences completed before the one that is too long stay in the result, even though ok
        // is false. In the two-line case the blank that joins the lines counts: 256 + 1 + 256
        // makes 513, and nothing was complete before it.
        Lines kept;
    };
    const Case cases[] = {
        {"512 with its full stop", {"A.", s511 + "."}, true, {"A.", s511 + "."}},
        {"513 with its full stop", {"A.", s511 + "x."}, false, {"A."}},
        {"513 without a full stop at the end", {"A.", s511 + "xy"}, false, {"A."}},
        {"512 at the end without full stop", {s511 + "x"}, true, {s511 + "x"}},
        {"joined over two lines to 513", {std::string(256, 'a'), std::string(255, 'b') + "."}, false, {}},
        // The lists hold 512 characters at most, so a long run before a
        // paragraph break is refused as well.
        {"513 before an empty line", {"A.", s511 + "xy", "", "B."}, false, {"A."}},
    };
    for (const Case& c : cases) {
        const vx::SentenceSplit split = vx::splitSentences(c.lines);
        EXPECT_EQ(split.ok, c.ok) << c.name;
        EXPECT_EQ(split.sentences, c.kept) << c.name;
    }
}

TEST(SplitSentences, HostileTextEndsWithAnAnswer) {
    const vx::SentenceSplit stops = vx::splitSentences({std::string(100000, '.')});
    EXPECT_TRUE(stops.ok);
    // Each stop is a sentence of one character, so the limit of 512 applies to a sentence and not
    // to the line or the number of sentences.
    EXPECT_EQ(stops.sentences.size(), 100000u);
    EXPECT_EQ(stops.sentences.back(), ".");
    // A megabyte without a full stop is one sentence far beyond the limit.
    const vx::SentenceSplit run = vx::splitSentences(Lines(1000, std::string(1000, 'w')));
    EXPECT_FALSE(run.ok);
    // The lines are joined into one sentence that is never completed, so nothing is kept.
    EXPECT_TRUE(run.sentences.empty());
    // The length is passed because the literal contains a zero byte.
    const vx::SentenceSplit control = vx::splitSentences({std::string("\x01\x02\x7f.\x00", 5)});
    EXPECT_TRUE(control.ok);
    // Bytes 1 and 2 are trimmed from the start, but 0x7F lies above the trimmed range and stays.
    // The zero byte after the full stop trims away to nothing and adds no sentence.
    EXPECT_EQ(control.sentences, Lines{"\x7f."});
}

// The cut tries three places in turn: after the last full stop that fits, before the last blank,
// and at the limit itself. "One. Two three four." with a limit of 12 has "One. Two thr" to work
// with and goes back to "One.", although a later blank would keep more.
TEST(ClipboardCut, LongTextEndsWithAWholeSentenceOrWord) {
    using Cut = vx::ClipboardText;
    struct Case {
        const char* name;
        const char* text;
        int limit;
        const char* kept;
        // Tells which rule made the cut; Whole means that nothing was removed.
        Cut::Cut cut;
    };
    const Case cases[] = {
        {"fits exactly", "One. Two.", 9, "One. Two.", Cut::Whole},
        {"after the last full stop that fits", "One. Two three four.", 12, "One.", Cut::AtSentence},
        {"full stop on the last character that fits", "One. Two. Three.", 9, "One. Two.", Cut::AtSentence},
        {"a question mark ends no sentence", "One. Two? Three.", 10, "One.", Cut::AtSentence},
        {"no full stop: before the last blank", "one two three", 9, "one two", Cut::AtBlank},
        {"a blank just past the limit keeps the last word", "one two three", 7, "one two", Cut::AtBlank},
        {"a line end is a blank", "one\ntwothree", 6, "one", Cut::AtBlank},
        {"neither: at the limit", "abcdefgh", 5, "abcde", Cut::AtLimit},
        {"no room at all", "One. Two.", 0, "", Cut::AtLimit},
    };
    for (const Case& c : cases) {
        const Cut got = vx::cutClipboardText(QString::fromLatin1(c.text), c.limit);
        EXPECT_EQ(got.text.toStdString(), c.kept) << c.name;
        EXPECT_EQ(got.cut, c.cut) << c.name;
    }
    // Without a limit argument 65534 characters are kept; one more makes the text too long, and
    // with no stop or blank in it the cut falls at the limit.
    EXPECT_EQ(vx::cutClipboardText(QString(65534, 'a')).cut, Cut::Whole);
    EXPECT_EQ(vx::cutClipboardText(QString(65535, 'a')).text.size(), 65534);
}

class PlainTextTest : public ::testing::Test {
protected:
    // Gives every sample a new file name by counting n_ up. The file object closes when the
    // function returns, so the bytes are written out before the caller opens the path.
    QString write(const QByteArray& bytes) {
        const QString path = dir_.filePath(QStringLiteral("f%1.txt").arg(++n_));
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
    int n_ = 0;
};

TEST_F(PlainTextTest, OnlyFullBlocksOfTheFirst4096BytesAreExamined) {
    // One block of 128 bytes; 32 of them make up the 4096 bytes examined. Seven copies and 100
    // more bytes put the NUL of one case at offset 996, inside the eighth block.
    const QByteArray text(128, 'a');
    struct Case {
        const char* name;
        QByteArray bytes;
        // True also for binary bytes that fall in a partial block or after the first 4096 bytes,
        // since those are not looked at.
        bool plain;
    };
    const Case cases[] = {
        {"plain text with CR LF", QByteArray(126, 'a') + "\r\n", true},
        {"tab in the first block", "\t" + QByteArray(127, 'a'), false},
        {"NUL deep in the eighth block", text.repeated(7) + QByteArray(100, 'b') + '\0' + QByteArray(27, 'b'), false},
        {"short file of binary", QByteArray("\x01\x02\x03\0", 4), true},
        {"control byte in a final partial block", text + "\x01", true},
        {"control byte after 4096 bytes", text.repeated(32) + QByteArray(128, '\x01'), true},
        {"127 bytes with a tab", "\t" + QByteArray(126, 'a'), true},
        {"empty file", QByteArray(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(vx::IsPlainText(vx::systemStorage(), write(c.bytes)), c.plain) << c.name;
}

TEST_F(PlainTextTest, UnreadableFileIsAnError) {
    // A missing file must throw and not pass for plain text, as an empty one does.
    EXPECT_THROW(vx::IsPlainText(vx::systemStorage(), dir_.filePath(QStringLiteral("missing.txt"))), vx::VxError);
}

// The bytes are read as UTF-8 only if all of them are valid; a single bad sequence makes the whole
// text Windows-1252. In "caf\xC3" the second byte of the last character is missing, so 0xC3 is
// read as a letter of its own.
TEST(PlainFileText, Utf8WhenValidElseWindows1252) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        // Set when a character had no single-byte form and became a question mark. Falling back to
        // Windows-1252 does not set it.
        bool replaced;
    };
    const Case cases[] = {
        {"ASCII", "A cat.", "A cat.", false},
        {"UTF-8 letters", "caf\xC3\xA9 na\xC3\xAFve", QString::fromUtf8("café naïve"), false},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "caf\xC3\xA9", QString::fromUtf8("café"), false},
        {"UTF-8 typographic quotes and dash", "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA6",
         QString::fromUtf8("“Hi” – …"), false},
        {"UTF-8 beyond the single-byte set", "Pi \xCF\x80 and \xF0\x9F\x98\x80.", "Pi ? and ?.", true},
        {"Windows-1252", "caf\xE9 \x93q\x94", QString::fromUtf8("café “q”"), false},
        {"a stray UTF-8 lead byte", "na\xC3ve", QString::fromUtf8("naÃve"), false},
        {"UTF-8 cut in its last character", "caf\xC3", QString::fromUtf8("cafÃ"), false},
        {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vx::ImportedText t = vx::plainFileText(c.bytes);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.replaced, c.replaced);
    }
}

}  // namespace
