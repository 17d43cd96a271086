/*
 * Checks the conversion between single-byte Windows-1252 text and QString, in both directions and
 * for characters that have no single-byte form.
 */
#include <gtest/gtest.h>

#include "core/text.h"

namespace {

TEST(TextConversion, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const QString q = vx::toQt(all);
    // One character per byte, zero included; a conversion that stopped at the zero byte would
    // already fail here.
    ASSERT_EQ(q.size(), 256);
    EXPECT_EQ(vx::fromQt(q), all);
}

TEST(TextConversion, KnownCharacters) {
    struct Case { unsigned char byte; char16_t unicode; };
    const Case cases[] = {
        {'A', u'A'}, {0x80, 0x20AC}, {0x85, 0x2026}, {0x92, 0x2019}, {0x96, 0x2013},
        {0x9F, 0x0178}, {0xB6, 0x00B6}, {0xE9, 0x00E9}, {0xA0, 0x00A0}, {0x81, 0x0081},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(vx::toQt(static_cast<char>(c.byte)), QString(QChar(c.unicode)));
    }
}

TEST(TextConversion, CharactersWithoutASingleByteFormBecomeQuestionMarks) {
    // A Greek letter, a CJK character and an emoji (a surrogate pair).
    const QString text = QString::fromUtf8("a\u03B1b\u4E2Dc\xF0\x9F\x98\x80" "d");
    // The emoji takes two QChars but yields one question mark, so a surrogate pair counts as one
    // character.
    EXPECT_EQ(vx::fromQt(text), "a?b?c?d");
}

}  // namespace
