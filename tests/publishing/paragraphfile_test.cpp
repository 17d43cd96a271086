/*
 * Pins down the bytes of a paragraph file and the path it is saved under. Text leaves with CR LF
 * line ends and one more at its end; name and class are joined into a file name in which
 * separators, wildcards and control characters become underscores.
 */
#include <gtest/gtest.h>

#include "publishing/paragraphfile.h"

namespace {

TEST(ParagraphFileBytes, PlainTextWithCrLfAndOneLineBreakAtTheEnd) {
    struct Case {
        const char* name;
        std::string text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"one line", "     A. B.", QByteArray("     A. B.\r\n")},
        {"paragraphs", "     A.\n\n     B.", QByteArray("     A.\r\n\r\n     B.\r\n")},
        {"line ends already CR LF", "a\r\nb", QByteArray("a\r\nb\r\n")},
        {"empty draft", "", QByteArray("\r\n")},
        {"single-byte text kept", "caf\xE9 \xB6", QByteArray("caf\xE9 \xB6\r\n")},
    };
    // No case adds a second CR to an existing CR LF, and an empty draft still yields one line
    // break.
    for (const Case& c : cases) EXPECT_EQ(vx::paragraphFileBytes(c.text), c.bytes) << c.name;
}

TEST(ParagraphFilePath, NameAndClassJoinedInTheRecordFolder) {
    EXPECT_EQ(vx::paragraphFilePath("/rec/STUDENTS.TLN", "SMITH, JOHN", "5A", "DOC"), "/rec/SMITH, JOHN5A.DOC");
    EXPECT_EQ(vx::paragraphFilePath("/rec/STUDENTS.TLN", "ANN", "", "txt"), "/rec/ANN.txt");
}

TEST(ParagraphFilePath, NamesNeverLeaveTheRecordFolder) {
    struct Case {
        const char* name;
        const char* classCode;
        const char* expected;
    };
    // Dots are kept, since without a separator they cannot climb: \"..\" with an empty class gives
    // \"..\" + \".\" + \"DOC\", an ordinary file name.
    const Case cases[] = {
        {"../../etc/passwd", "5A", "/rec/.._.._etc_passwd5A.DOC"},
        {"A\\B", "C/D", "/rec/A_BC_D.DOC"},
        {"WHO?", "*<>|\":", "/rec/WHO_______.DOC"},
        {"TAB\tNAME", "\x01", "/rec/TAB_NAME_.DOC"},
        {"..", "", "/rec/...DOC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::paragraphFilePath("/rec/R.TLN", c.name, c.classCode, "DOC"), c.expected) << c.name;
}

}  // namespace
