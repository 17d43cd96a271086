/*
 * Runs vx::loadSettings against a program folder supplied by vxtest::TestDirs and compares both
 * the returned values and the bytes of Game.ini on disk. Two rules are pinned down together: a
 * missing Game.ini is created with default values, and an existing one is read without a byte
 * being changed. The fixture builds the folder path in two forms, one for the loader and one for
 * Qt file access, and both must name the same place. Writing failures are simulated through an
 * injector that has to be cleared again after use.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>

#include "core/error.h"
#include "core/settings.h"
#include "platform/save_file.h"
#include "support/testdirs.h"
#include "system/system_storage.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // loadSettings takes the folder as bytes in the file system's encoding, so the QString goes
    // through QFile::encodeName. File names are appended directly to the result, so the folder
    // path must end with a separator.
    std::string programDir() const { return QFile::encodeName(dirs.programDir()).toStdString(); }
    QString gameIni() const { return dirs.programDir() + "Game.ini"; }
    // GoogleTest builds a new fixture object for each test, so a Game.ini written by one test
    // belongs to that test's own TestDirs.
    vxtest::TestDirs dirs;
};

TEST_F(SettingsTest, AMissingFileIsCreatedWithTheSevenKeys) {
    const vx::Settings s = vx::loadSettings(vx::systemStorage(), programDir());
    EXPECT_EQ(s.ProgramDir, programDir());
    EXPECT_EQ(s.HelpFile, programDir() + "Davaruro.hlp");
    EXPECT_TRUE(s.SoundOn);
    EXPECT_TRUE(s.GraphicsOn);
    EXPECT_TRUE(s.AskAboutGraphics);
    EXPECT_TRUE(s.AskAboutSound);
    EXPECT_FALSE(s.AllowImport);
    EXPECT_EQ(s.WordProcessor, "WordPad.exe");
    EXPECT_EQ(s.WordProcessorExtension, "DOC");
    // The spelling settings get defaults too, although no [Spelling] section is written to the new
    // file below.
    EXPECT_FALSE(s.SpellingCheck);
    EXPECT_EQ(s.SpellingStart, "");
    // Read-aloud and the spell check while typing are on without a key.
    EXPECT_TRUE(s.ReadAloud);
    EXPECT_TRUE(s.SpellingWhileTyping);
    EXPECT_EQ(s.SpellingDictionary, "");
    EXPECT_TRUE(s.QuitOnTitleClose);
    // Compared byte for byte, so key order, CR LF line ends and the empty line between sections
    // all count.
    EXPECT_EQ(vxtest::readFile(gameIni()),
              QByteArray("[Multimedia]\r\nSound=1\r\nGraphics=1\r\nAsk about Graphics=1\r\nAsk about Sound=1\r\n"
                         "\r\n[Extras]\r\nAllow Import=0\r\n"
                         "\r\n[External Programs]\r\nWord Processor=WordPad.exe\r\nWord Processor Extension=DOC\r\n"));
}

// The installed program folder is read-only, so the package ships the file a
// first start would have written there: the same bytes, the same settings.
TEST_F(SettingsTest, TheInstalledGameIniIsTheOneAFirstStartWrites) {
    // The result is dropped on purpose: the call is made only so that Game.ini gets written.
    vx::loadSettings(vx::systemStorage(), programDir());
    const QByteArray shipped = vxtest::readFile(vxtest::sourceDir() + "packaging/Game.ini");
    // Two empty arrays would compare equal, so an empty shipped file has to stop the test before
    // the comparison.
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(shipped, vxtest::readFile(gameIni()));
}

// Each case overwrites Game.ini in the same folder, loads it, and then checks that the bytes are
// still those of the case.
TEST_F(SettingsTest, AnExistingFileIsReadAndNeverRewritten) {
    struct Case {
        const char* name;
        QByteArray ini;
        // A plain function pointer, so the lambdas in the table cannot capture anything and judge
        // only the settings passed in.
        void (*check)(const vx::Settings&);
    };
    const Case cases[] = {
        {"only spelling", "[Spelling]\r\nCheck=1\r\nStart=spell.exe /q\r\n",
         [](const vx::Settings& s) {
             EXPECT_TRUE(s.SpellingCheck);
             EXPECT_EQ(s.SpellingStart, "spell.exe /q");
             EXPECT_TRUE(s.SoundOn);
             EXPECT_TRUE(s.GraphicsOn);
             EXPECT_TRUE(s.AskAboutGraphics);
             EXPECT_TRUE(s.AskAboutSound);
             EXPECT_FALSE(s.AllowImport);
             EXPECT_EQ(s.WordProcessor, "WordPad.exe");
             EXPECT_EQ(s.WordProcessorExtension, "DOC");
         }},
        {"hexadecimal zero", "[Multimedia]\r\nSound=0x0\r\n",
         [](const vx::Settings& s) { EXPECT_FALSE(s.SoundOn); }},
        {"not a number", "[multimedia]\r\nsound=yes\r\ngraphics=0\r\n",
         [](const vx::Settings& s) {
             // "yes" is no number, so the default of 1 stands. The graphics=0 beside it does take
             // effect, which shows that the lower-case section and key names were matched and that
             // the sound line was really read.
             EXPECT_TRUE(s.SoundOn);
             EXPECT_FALSE(s.GraphicsOn);
         }},
        {"every key", "[Multimedia]\r\nSound=0\r\nGraphics=0\r\nAsk about Graphics=0\r\nAsk about Sound=0\r\n"
                      "[Extras]\r\nAllow Import=1\r\n[External Programs]\r\nWord Processor=/usr/bin/editor\r\n"
                      "Word Processor Extension=odt\r\n",
         [](const vx::Settings& s) {
             // Joined with "or", so a single setting that stays on fails the check.
             EXPECT_FALSE(s.SoundOn || s.GraphicsOn || s.AskAboutGraphics || s.AskAboutSound);
             EXPECT_TRUE(s.AllowImport);
             EXPECT_EQ(s.WordProcessor, "/usr/bin/editor");
             EXPECT_EQ(s.WordProcessorExtension, "odt");
         }},
        {"reading and spelling help off",
         "[Multimedia]\r\nRead Aloud=0\r\n[Spelling]\r\nCheck While Typing=0\r\nDictionary=en_GB\r\n",
         [](const vx::Settings& s) {
             EXPECT_FALSE(s.ReadAloud);
             EXPECT_FALSE(s.SpellingWhileTyping);
             EXPECT_EQ(s.SpellingDictionary, "en_GB");
             EXPECT_TRUE(s.SoundOn);
             // Check and Check While Typing are separate keys: this one is off by default, the
             // other because the file says so.
             EXPECT_FALSE(s.SpellingCheck);
         }},
        {"empty file", "", [](const vx::Settings& s) { EXPECT_TRUE(s.SoundOn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dirs.writeProgramFile("Game.ini", c.ini);
        const vx::Settings s = vx::loadSettings(vx::systemStorage(), programDir());
        c.check(s);
        EXPECT_TRUE(s.QuitOnTitleClose);
        // Only the start-up's own paths come from here.
        EXPECT_EQ(s.ProgramDir, programDir());
        EXPECT_TRUE(s.ScriptBase.empty() && s.RecordDir.empty() && s.Arguments.empty());
        // Keys absent from a case are filled in only in the returned settings, never added to the
        // file.
        EXPECT_EQ(vxtest::readFile(gameIni()), c.ini);
    }
}

TEST_F(SettingsTest, ChangesDuringARunStayOutOfTheFile) {
    vx::Settings run = vx::loadSettings(vx::systemStorage(), programDir());
    const QByteArray written = vxtest::readFile(gameIni());
    run.SoundOn = false;  // the Sound button
    // A second load goes back to Game.ini, where Sound is still 1, so the change made to the run's
    // own copy is not seen.
    EXPECT_TRUE(vx::loadSettings(vx::systemStorage(), programDir()).SoundOn);
    EXPECT_EQ(vxtest::readFile(gameIni()), written);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenSaysWhere) {
    // Returns EACCES for the Open step and 0, meaning no fault, for other steps, so the failure
    // comes before any byte is written.
    vx::setWriteFaultInjector([](vx::WriteStep step, const QString&) { return step == vx::WriteStep::Open ? EACCES : 0; });
    try {
        vx::loadSettings(vx::systemStorage(), programDir());
        // Recorded without leaving the test, so the injector is still cleared below.
        ADD_FAILURE() << "no error";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + programDir() + "Game.ini");
    }
    // The injector is not part of the fixture, so it must be taken out here or later tests would
    // fail to write too.
    vx::setWriteFaultInjector(nullptr);
    EXPECT_FALSE(QFile::exists(gameIni()));
}

}  // namespace
