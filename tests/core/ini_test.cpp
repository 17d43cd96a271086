/*
 * Runs the INI reader and writer against real files, then checks where the settings folders are
 * looked for. A fixture test writes exact bytes, opens them through the system storage and
 * compares the values read or, after a save, the bytes on disk. Edits stay in the object until
 * save, so the disk is looked at afterwards. The last two tests change environment variables of
 * the whole process and put them back at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "core/error.h"
#include "core/ini_file.h"
#include "platform/save_file.h"
#include "platform/settings_dir.h"
#include "support/testdirs.h"
#include "system/system_storage.h"

namespace {

class IniTest : public ::testing::Test {
protected:
    QString file(const QByteArray& bytes) { return dirs.writeProgramFile("x.ini", bytes); }
    vxtest::TestDirs dirs;
};

TEST_F(IniTest, FindsSectionsAndKeysWithoutRegardToCase) {
    vx::IniFile ini(vx::systemStorage(), file("; a comment\r\n[Multimedia]\r\nSound=0\r\n  Ask About Sound = 1\r\n"
                         "[EXTRAS]\r\nAllow Import=1\r\n[multimedia]\r\nSound=1\r\nGraphics=0\n"));
    EXPECT_TRUE(ini.existed());
    EXPECT_EQ(ini.value("multimedia", "SOUND"), "0");  // the first section of a name is the one
    EXPECT_EQ(ini.value("Multimedia", "ask about sound"), "1");
    EXPECT_EQ(ini.value("Extras", "allow import"), "1");
    // Graphics stands in the second [multimedia] alone, so finding nothing shows that a repeated
    // section is ignored and not merged into the first.
    EXPECT_EQ(ini.value("Multimedia", "Graphics"), std::nullopt);
    EXPECT_EQ(ini.value("Nowhere", "Sound"), std::nullopt);
    EXPECT_EQ(ini.value("Multimedia", "; a comment"), std::nullopt);
}

TEST_F(IniTest, TrimsValuesAndKeepsTheRestByteForByteUpTo1023) {
    // The second equals sign, the inner blanks and the bytes above 127 must all come back: the
    // value starts after the first equals sign and loses nothing but the blanks at its two ends.
    const std::string odd = "C:\\Program Files\\x=y \xE9\xB6\x80";
    const std::string longValue(1500, 'w');
    vx::IniFile ini(vx::systemStorage(), file(QByteArray::fromStdString("[S]\r\nodd= \t" + odd + " \t\r\nlong=" + longValue +
                                                   "\r\nempty=  \r\nspaced = DOC \r\n")));
    EXPECT_EQ(ini.readString("S", "odd", "-"), odd);
    EXPECT_EQ(ini.readString("S", "spaced", "-"), "DOC");
    EXPECT_EQ(ini.readString("S", "long", "-"), std::string(1023, 'w'));
    // A key that is present with nothing after it yields an empty string; the fallback is for a
    // key that is not there.
    EXPECT_EQ(ini.readString("S", "empty", "-"), "");
    EXPECT_EQ(ini.readString("S", "missing", "fallback"), "fallback");
}

TEST(IniNumbers, DecimalOrHexadecimalElseNothing) {
    struct Case {
        const char* text;
        std::optional<qint32> value;
    };
    // Hexadecimal may fill all 32 bits and is then read as signed, so 0xFFFFFFFF is -1, while
    // decimal 2147483648 is one past the largest value and is refused. The smallest value is spelt
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"1", 1},           {"0", 0},           {"0x0", 0},         {"0X1f", 31},
        {"-3", -3},         {" 7 ", 7},         {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},       {"0xFFFFFFFF", -1}, {"yes", {}},
        {"", {}},           {"0x", {}},         {"1.5", {}},        {"2147483648", {}},
        {"0x100000000", {}}, {"1 2", {}},       {"$10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vx::IniFile::parseInteger(c.text), c.value);
    }
}

TEST_F(IniTest, BooleansAreNumbersOtherThanZero) {
    vx::IniFile ini(vx::systemStorage(), file("[S]\r\nhex0=0x0\r\nyes=yes\r\nminus=-1\r\nhex=0x10\r\nzero=0\r\n"));
    struct Case {
        const char* key;
        bool fallback;
        bool expected;
    };
    // A text that is no number gives the fallback, so yes follows it both ways; 0x0 counts as zero
    // and beats a fallback of true.
    const Case cases[] = {
        {"hex0", true, false}, {"yes", true, true},   {"yes", false, false}, {"minus", false, true},
        {"hex", false, true},  {"zero", true, false}, {"missing", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readBool("S", c.key, c.fallback), c.expected);
    }
    EXPECT_EQ(ini.readInteger("S", "hex", 5), 16);
    EXPECT_EQ(ini.readInteger("S", "yes", 5), 5);
}

TEST_F(IniTest, WritingChangesOnlyWhatItTouches) {
    const QString path = file("; teacher's note\r\n[Records]\r\nPath=old\r\n\r\n[Other]\r\nkeep = as it was \r\n");
    vx::IniFile ini(vx::systemStorage(), path);
    ini.writeString("records", "path", "G:\\records\\");  // the existing key, its spelling kept
    ini.writeString("Other", "Added", "v");
    ini.writeBool("New Section", "Flag", true);
    ini.writeInteger("New Section", "Count", -12);
    ini.save();
    // Added goes to the end of its section, a new section gets a blank line before it, and the
    // untouched keep line retains even its trailing blank.
    EXPECT_EQ(vxtest::readFile(path), QByteArray("; teacher's note\r\n[Records]\r\nPath=G:\\records\\\r\n\r\n"
                                                 "[Other]\r\nkeep = as it was \r\nAdded=v\r\n\r\n"
                                                 "[New Section]\r\nFlag=1\r\nCount=-12\r\n"));
    vx::IniFile again(vx::systemStorage(), path);
    EXPECT_EQ(again.value("Records", "Path"), "G:\\records\\");
    EXPECT_EQ(again.readBool("new section", "flag", false), true);
}

TEST_F(IniTest, SavingCreatesTheFileAndItsFolder) {
    const QString path = dirs.settingsDir() + "deeper/Talorin.ini";
    vx::IniFile ini(vx::systemStorage(), path);
    EXPECT_FALSE(ini.existed());
    EXPECT_FALSE(QFile::exists(path));  // opening does not create
    ini.writeString("Records", "Path", "here");
    ini.save();
    EXPECT_EQ(vxtest::readFile(path), QByteArray("[Records]\r\nPath=here\r\n"));
}

TEST_F(IniTest, AFailedSaveLeavesTheOldFileAndSaysWhere) {
    const QString path = file("[S]\r\nk=old\r\n");
    vx::IniFile ini(vx::systemStorage(), path);
    ini.writeString("S", "k", "new");
    // The injector returns an errno value to make that step fail and 0 to let it proceed.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Write ? ENOSPC : 0; });
    try {
        ini.save();
        ADD_FAILURE() << "save succeeded";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + path.toStdString(), 0), 0u) << e.what();
    }
    vx::setWriteFaultInjector(nullptr);
    EXPECT_EQ(vxtest::readFile(path), QByteArray("[S]\r\nk=old\r\n"));
}

TEST_F(IniTest, SharedSettingsFollowTheConfigHome) {
    EXPECT_EQ(vx::sharedSettingsDir(), dirs.settingsDir());
    EXPECT_EQ(vx::sharedSettingsPath("Talorin.ini"), dirs.settingsDir() + "Talorin.ini");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(vx::sharedSettingsDir(), QDir::homePath() + "/.config/");
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(vx::sharedSettingsDir(), QDir::homePath() + "/.config/");
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(IniTest, SystemSettingsFollowTheConfigDirs) {
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "/opt/lab:relative::/srv/conf/");
    // Relative and empty entries are dropped, order is kept, and each folder ends in one slash
    // whether or not the entry had it.
    EXPECT_EQ(vx::systemSettingsDirs(), (QStringList{"/opt/lab/", "/srv/conf/"}));
    for (const char* unusable : {"", "relative:also/relative"}) {
        qputenv("XDG_CONFIG_DIRS", unusable);
        EXPECT_EQ(vx::systemSettingsDirs(), QStringList{"/etc/xdg/"}) << unusable;
    }
    qunsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(vx::systemSettingsDirs(), QStringList{"/etc/xdg/"});
    // If the variable was unset before, this leaves it empty, which the loop above shows to give
    // the same folders.
    qputenv("XDG_CONFIG_DIRS", saved);
}

}  // namespace
