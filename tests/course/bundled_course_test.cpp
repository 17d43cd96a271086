// The course that ships with the program: it passes the course checker, its
// sounds are short enough not to hold up a lesson, and its help file has the
// topics the record location dialog opens.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtEndian>

#include "support/testdirs.h"
#include "tools/course_check.h"

namespace {

QString courseDir() { return vxtest::sourceDir() + "course/"; }

TEST(BundledCourse, PassesTheCourseChecker) {
    const auto problems = vx::course::checkCourse(courseDir().toStdString());
    std::string listed;
    for (const auto& p : problems) listed += p.file + ":" + std::to_string(p.line) + ": " + p.message + "\n";
    EXPECT_TRUE(problems.empty()) << listed;
}

TEST(BundledCourse, SoundsArePlainWavesUnderOneSecond) {
    for (const char* name : {"VXNEXT.WAV", "VXSTAR.WAV"}) {
        SCOPED_TRACE(name);
        const QByteArray wav = vxtest::readFile(courseDir() + name);
        ASSERT_GE(wav.size(), 44);
        EXPECT_EQ(wav.mid(0, 4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        EXPECT_EQ(u16(20), 1);  // PCM
        const quint32 bytesPerSecond = u32(28);
        ASSERT_EQ(wav.mid(36, 4), "data");
        const quint32 dataBytes = u32(40);
        ASSERT_GT(bytesPerSecond, 0u);
        EXPECT_GT(dataBytes, bytesPerSecond / 10) << "too short to hear";
        EXPECT_LT(dataBytes, bytesPerSecond) << "a second or longer";
    }
}

TEST(BundledCourse, HelpFileHasContentsRecordTopicAndOptionContexts) {
    const QByteArray help = vxtest::readFile(courseDir() + "Davaruro.hlp");
    for (const char* anchor : {"contents", "Record", "context-1", "context-2", "context-3"}) {
        SCOPED_TRACE(anchor);
        EXPECT_TRUE(help.contains(QByteArray("<a name=\"") + anchor + "\">"));
    }
    // The Record topic explains all three choices and the write rights a
    // shared folder needs.
    const qsizetype record = help.indexOf("<a name=\"Record\">");
    const QByteArray topic = help.mid(record, help.indexOf("<a name=\"context-1\">") - record);
    for (const char* word : {"Current", "Literal", "Environment", "write rights"}) EXPECT_TRUE(topic.contains(word)) << word;
}

// The help describes this program as it runs here: paths of this system, the
// settings where the program keeps them, and the publishing buttons by the
// names they show.
TEST(BundledCourse, HelpFileSpeaksOfThisSystem) {
    const QString help = QString::fromUtf8(vxtest::readFile(courseDir() + "Davaruro.hlp"));
    const QRegularExpression driveLetter(R"([A-Za-z]:\\)");
    EXPECT_FALSE(help.contains(driveLetter)) << help.mid(help.indexOf(driveLetter) - 40, 80).toStdString();
    for (const char* text : {"~/.config/Talorin.ini", "XDG_CONFIG_HOME", "Game.ini", "Word Processor Extension"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
    const qsizetype publishing = help.indexOf("<a name=\"Publishing\">");
    ASSERT_GE(publishing, 0);
    const QString topic = help.mid(publishing, help.indexOf("<a name=\"Settings\">") - publishing);
    for (const char* button : {"Review", "Save", "New Topic", "Print", "Word Processor", "Help", "Spell check"})
        EXPECT_TRUE(topic.contains(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(button)))) << button;
}

}  // namespace
