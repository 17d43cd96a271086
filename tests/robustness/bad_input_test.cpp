// Hostile values in every outside input the program reads without a window:
// course files, settings files, student names and class codes that become
// file names, and imported text. Each is read with its message or a sound
// result; none crashes, hangs, or writes where it should not.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/state.h"
#include "platform/ini.h"
#include "publishing/paragraphfile.h"
#include "publishing/textsplit.h"
#include "script/coded.h"
#include "script/fileu.h"
#include "script/hold.h"
#include "support/testdirs.h"

namespace {

std::string junk(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = char(seed >> 16);
    }
    return s;
}

TEST(BadInput, CourseFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool reported;      // goes to the file error report
        int maxLines;       // the walk ends within this many lines
    };
    std::string coded = std::string(vx::CodedSignature) + std::string("\x70\x11\x01\x00", 4);  // 70000
    const Case cases[] = {
        {"binary junk", junk(5000, 1), false, 5001},
        {"65536 bytes", std::string(65536, 'a'), false, 1},
        {"a 64 KB line", std::string(65000, 'x') + "\r\n", false, 2},
        {"no line ends", "one long line without any end", false, 1},
        {"quotes without ends", "first\r\n\"open\r\n\"\r\n\"a\"b\"\r\n", false, 5},
        {"only line ends", std::string(30000, '\r'), false, 30001},
        {"coded length too large", coded, true, 0},
        {"coded, table cut short", std::string(vx::CodedSignature) + std::string("\x05\0\0\0\x03", 5), true, 0},
        {"zero bytes: each ends an empty line", std::string(1000, '\0'), false, 1000},
    };
    vxtest::TestDirs dirs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        vx::setFileErrorReporter([&](const std::string&, int) { ++reports; });
        const QString path = dirs.writeProgramFile("course.scr", QByteArray(c.bytes.data(), qsizetype(c.bytes.size())));
        TFileU f(path.toStdString());
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        int lines = f.CursorEmpty() ? 0 : 1;
        while (!f.CursorEmpty() && lines <= c.maxLines) {
            f.NextLine();
            if (!f.CursorEmpty()) ++lines;
        }
        EXPECT_LE(lines, c.maxLines);
        EXPECT_TRUE(f.CursorEmpty());
    }
    vx::setFileErrorReporter(nullptr);
}

TEST(BadInput, SettingsFiles) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"binary junk", QByteArray::fromStdString(junk(4000, 7))},
        {"huge values", "[External Programs]\r\nWord Processor=" + QByteArray(200000, 'w') +
                            "\r\n[Multimedia]\r\nSound=" + QByteArray(5000, '9') + "\r\n"},
        {"missing sections", "Sound=0\r\nGraphics=0\r\n"},
        {"sections without ends", "[Multimedia\r\nSound=0\r\n[\r\n]\r\n=\r\n"},
        {"numbers out of range", "[Multimedia]\r\nSound=0x\r\nGraphics=99999999999999999999\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TestDirs dirs;
        vx::resetState();
        dirs.writeProgramFile("Game.ini", c.bytes);
        vx::loadSettings(dirs.programDir().toStdString());
        const vx::AppState& st = vx::state();
        EXPECT_LE(st.WordProcessor.size(), vx::IniFile::MaxStringLength);
        EXPECT_TRUE(st.QuitOnTitleClose);
        // An existing file is the teacher's: it is read, never rewritten.
        EXPECT_EQ(vxtest::readFile(dirs.programDir() + "Game.ini"), c.bytes);
    }
}

TEST(BadInput, NamesAndClassCodesNeverLeaveTheRecordDirectory) {
    const char* hostile[] = {"../../etc/passwd", "..", ".", "/", "\\..\\..\\WINDOWS", "C:\\x", "a/b", "\"quoted\"",
                             "name:stream", "*?<>|", "tab\there", "new\nline", "...", ""};
    vxtest::TestDirs dirs;
    const QString recordDir = QDir(dirs.recordDir()).canonicalPath();
    const std::string recordFile = dirs.recordDir().toStdString() + "Paragraph.TLN";
    for (const char* name : hostile) {
        for (const char* classCode : hostile) {
            SCOPED_TRACE(std::string(name) + " | " + classCode);
            const std::string paths[] = {
                vx::holdFilePath(recordFile, name, classCode),
                vx::paragraphFilePath(recordFile, name, classCode, "DOC"),
            };
            for (const std::string& p : paths) {
                const QFileInfo info(QString::fromLocal8Bit(p.c_str()));
                EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), recordDir) << p;
                EXPECT_FALSE(info.fileName().isEmpty());
                EXPECT_NE(info.fileName(), "..");
            }
        }
    }
}

TEST(BadInput, ImportedText) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool ok;
    };
    const Case cases[] = {
        {"control bytes", {junk(3000, 3)}, false},
        {"one megabyte of words", {std::string(1 << 20, 'a')}, false},
        {"only full stops", {std::string(1 << 20, '.')}, true},
        {"a megabyte of short sentences", std::vector<std::string>(1 << 14, std::string(60, 'b') + ". c."), true},
        {"many empty lines", std::vector<std::string>(100000, ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vx::SentenceSplit split = vx::splitSentences(c.lines);
        EXPECT_EQ(split.ok, c.ok);
        if (split.ok) {
            for (const std::string& s : split.sentences) EXPECT_LE(s.size(), vx::MaxSentenceLength);
        }
    }
}

}  // namespace
