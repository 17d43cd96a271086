/*
 * Turns short RTF strings into a text document and reads back its blocks and character formats.
 * One test fills an empty document, the other inserts at a cursor after existing text.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/screens/rtf_view.h"

namespace {

QTextCharFormat formatAt(const QTextDocument& doc, int position) {
    // QTextCursor takes only a non-const document; nothing is changed through it here.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);  // the format of the character before the cursor
    return c.charFormat();
}

TEST(RtfView, ParagraphsBecomeBlocksWithTheirStyles) {
    QTextDocument doc;
    vx::setRtfDocument(&doc, vx::parseRtf("{\\rtf1 plain {\\b bold} {\\i it}\\par {\\ul under}\\line next\\fs32 big}"));
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), "plain bold it");
    EXPECT_EQ(doc.begin().next().text(), QString("under") + QChar::LineSeparator + "nextbig");
    EXPECT_NE(formatAt(doc, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, 6).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, 11).fontItalic());
    const int second = doc.begin().next().position();
    EXPECT_TRUE(formatAt(doc, second).fontUnderline());
    // In the second block "under" takes 0 to 4, the line separator 5, "next" 6 to 9 and "big" 10
    // to 12.
    EXPECT_FALSE(formatAt(doc, second + 6).fontUnderline());
    // RTF gives font sizes in half points, so \fs32 is 16 points.
    EXPECT_EQ(formatAt(doc, second + 11).fontPointSize(), 16.0);
}

TEST(RtfView, InsertedAfterTextAlreadyThere) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat base;
    base.setForeground(Qt::white);
    cursor.insertText("Error line", base);
    cursor.insertBlock();
    vx::insertRtf(cursor, vx::parseRtf("{\\rtf1 {\\b Call us}\\par 555-0142}"));
    ASSERT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(doc.begin().text(), "Error line");
    const int call = doc.begin().next().position();
    EXPECT_EQ(formatAt(doc, call).fontWeight(), QFont::Bold);
    // The white set for the earlier line carries over, and the RTF adds only its bold.
    EXPECT_EQ(formatAt(doc, call).foreground().color(), QColor(Qt::white));
    EXPECT_EQ(doc.begin().next().next().text(), "555-0142");
}

}  // namespace
