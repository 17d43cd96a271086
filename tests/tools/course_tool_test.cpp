/*
 * Runs the built vexum-course program as a child process and judges it by its exit code, its two
 * output streams and the files it leaves. Each test writes its input through the fixture, passes
 * the path to tool() and compares what comes back. Coded files are put together here from a mark,
 * a length and a table, so the reading side is checked without relying on the program's own
 * encoder. Exit codes are part of what is checked: 0 for success, 1 for a refused file, 2 for a
 * wrong command line.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "support/testdirs.h"

namespace {

struct ToolRun {
    int code;
    QByteArray out;
    QByteArray err;
};

// A run that does not finish in a minute or that crashes gives code -1, which no test expects, so
// it cannot pass for a refusal.
ToolRun tool(const QStringList& args) {
    QProcess p;
    p.start(vxtest::builtProgramDir() + "vexum-course", args);
    if (!p.waitForFinished(60000)) return {-1, {}, "did not finish: " + p.errorString().toUtf8()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Low byte first: 70000 is 0x11170 and becomes 70 11 01 00.
QByteArray le32(quint32 n) {
    QByteArray s;
    for (int i = 0; i < 4; ++i) s.append(char((n >> (8 * i)) & 0xFF));
    return s;
}

// 256 pairs of a count of 1 and the byte itself, 512 bytes in all. Every body byte then stands for
// itself, so a coded body can be written as plain text.
QByteArray identityTable() {
    QByteArray t;
    for (int b = 0; b < 256; ++b) t.append(char(1)).append(char(b));
    return t;
}

class CourseTool : public ::testing::Test {
protected:
    QString file(const char* name, const QByteArray& bytes) { return dirs.writeProgramFile(name, bytes); }
    vxtest::TestDirs dirs;
};

TEST_F(CourseTool, LinesShowsHowTheProgramWalksAFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray expected;
    };
    // Each expected line is a position, a tab and the text, and -1 ends the walk. In the first
    // case the opening quote is byte 5 and the text is reported at 6, just after it; B follows at
    // 12.
    const Case cases[] = {
        {"blank line and quotes", "A\r\n\r\n\"  x\"\r\nB\r\n", "0\tA\n3\t\n6\t  x\n12\tB\n-1\n"},
        {"no carriage returns", "one line", "0\tone line\n-1\n"},
        {"empty file", "", "0\t\n-1\n"},
        {"coded", "!!TALORIN" + le32(5) + identityTable() + "a\r\nbc", "0\ta\n3\tbc\n-1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = tool({"lines", file("f.scr", c.bytes)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.expected);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST_F(CourseTool, LinesRefusesWhatTheProgramCannotRead) {
    struct Case {
        const char* name;
        QString path;
        const char* says;
    };
    // 70000 is more than 65535. In the last case the length says 2 but the body expands to 3
    // bytes.
    const Case cases[] = {
        {"missing", dirs.programDir() + "none.thm", "cannot read"},
        {"length of 70000", file("big.thm", "!!TALORIN" + le32(70000) + identityTable() + "abc"), "faulty length"},
        {"body past its length", file("long.thm", "!!TALORIN" + le32(2) + identityTable() + "abc"), "faulty length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = tool({"lines", c.path});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.path.toUtf8())) << r.err.toStdString();
    }
}

TEST_F(CourseTool, LinesWarnsAboutTextPastTheLimit) {
    // The text has 2 + 65535 = 65537 bytes, one more than 65536, and just that one byte, the x, is
    // expected in the walk. It is a warning, so the exit code stays 0.
    const ToolRun r = tool({"lines", file("huge.scr", QByteArray("xy") + QByteArray(65535, 'a'))});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "0\tx\n-1\n");
    EXPECT_TRUE(r.err.contains("only its first 1 bytes")) << r.err.toStdString();
}

TEST_F(CourseTool, EncodeAndDecodeGiveTheTextBackByteForByte) {
    QByteArray every;
    for (int b = 0; b < 256; ++b) every.append(char(b));
    const QByteArray script = vxtest::readFile(vxtest::sourceDir() + "course/Paragraph.scr");
    ASSERT_FALSE(script.isEmpty());
    // Course text, every byte value twice, and nothing at all. The rounds share their file names,
    // so bytes left from a longer earlier text would show in the comparison.
    for (const QByteArray& plain : {script, every + "\r\nand again\r\n" + every, QByteArray()}) {
        SCOPED_TRACE(plain.size());
        const QString in = file("in.scr", plain);
        const QString coded = dirs.programDir() + "coded.scr";
        const QString out = dirs.programDir() + "out.scr";
        ToolRun r = tool({"encode", in, coded});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QByteArray codedBytes = vxtest::readFile(coded);
        // The length in the header is that of the plain text, not of the coded body.
        EXPECT_TRUE(codedBytes.startsWith("!!TALORIN" + le32(quint32(plain.size()))));
        r = tool({"decode", coded, out});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(vxtest::readFile(out), plain);
        // The program walks both forms alike.
        EXPECT_EQ(tool({"lines", coded}).out, tool({"lines", in}).out);
    }
    // Course text shrinks.
    const QString coded = dirs.programDir() + "Paragraph.coded";
    ASSERT_EQ(tool({"encode", file("Paragraph.scr", script), coded}).code, 0);
    EXPECT_LT(vxtest::readFile(coded).size(), script.size() * 3 / 4);
}

TEST_F(CourseTool, RefusesTextsOverTheLimitAndFilesThatAreNotCoded) {
    const QString out = dirs.programDir() + "out";
    struct Case {
        const char* name;
        QStringList args;
        const char* says;
    };
    // 65536 is the first size over the limit. The faulty length must be reported although no table
    // follows it, and the cut table has 100 of its 512 bytes.
    const Case cases[] = {
        {"encode 65536 bytes", {"encode", file("big.scr", QByteArray(65536, 'a')), out}, "at most 65535"},
        {"encode a missing file", {"encode", dirs.programDir() + "none", out}, "cannot open"},
        {"decode a plain file", {"decode", file("plain.scr", "//title\r\n"), out}, "not a coded course file"},
        {"decode a faulty length", {"decode", file("bad.thm", "!!TALORIN" + le32(65536)), out}, "faulty length"},
        {"decode a cut table", {"decode", file("cut.thm", "!!TALORIN" + le32(3) + identityTable().left(100)), out},
         "expansion table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // All cases name the same output, so a file left by one refusal also fails the cases after
        // it.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(CourseTool, UnknownCommandsShowTheUsage) {
    // No command, an unknown one, and two known ones with too few arguments.
    for (const QStringList& args : {QStringList{}, QStringList{"lint", "x"}, QStringList{"lines"},
                                    QStringList{"encode", "only-one"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains("vexum-course lines FILE")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("vexum-course check DIR"));
    }
}

}  // namespace
