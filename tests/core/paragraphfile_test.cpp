/*
 * Checks the bytes of a saved paragraph and the path it is saved under, with tables of inputs and
 * results and without touching a file.
 */
#include <gtest/gtest.h>

#include "core/paragraph_file.h"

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
    // A lone LF becomes CR LF, an existing CR LF is not doubled, and one line end is added even to
    // an empty draft.
    for (const Case& c : cases) EXPECT_EQ(vx::paragraphFileBytes(c.text), c.bytes) << c.name;
}

TEST(ParagraphFilePath, TheHoldFilesStemWithTheTeachersExtension) {
    struct Case {
        const char* name;
        const char* classCode;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"SMITH, JOHN", "5A", "DOC", "/rec/SMITH, JOHN_5A.DOC"},
        {"ANN", "", "txt", "/rec/ANN_.txt"},
        {"SMITH, JOHN5", "B", "DOC", "/rec/SMITH, JOHN5_B.DOC"},
        {"../../etc/passwd", "5A", "DOC", "/rec/%2E%2E%2F%2E%2E%2F%65%74%63%2F%70%61%73%73%77%64_5A.DOC"},
        {"..", "", "DOC", "/rec/%2E%2E_.DOC"},
        {"ANN", "5A", "../x", "/rec/ANN_5A..._x"},
    };
    // The underscore keeps JOHN5 with B apart from JOHN with 5B. Dots, slashes and lower-case
    // letters in the name are percent-encoded, so ../ in it names no other folder; a slash in the
    // extension becomes an underscore.
    for (const Case& c : cases)
        EXPECT_EQ(vx::paragraphFilePath("/rec/R.TLN", c.name, c.classCode, c.extension), c.expected) << c.name;
}

}  // namespace
