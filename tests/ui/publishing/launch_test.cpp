/*
 * These tests cover starting the student's word processor from a command setting and then steering
 * it with menu keys. Launches are real: shell scripts in a temporary folder note the arguments
 * they receive, and the tests wait for those notes. For the fallback, a private MIME database and
 * a changed PATH decide which program the desktop offers. The key tests replace the desktop with
 * an object that records key events and plays back a list of front windows. The environment and
 * the installed desktop belong to the whole process, so each change has to be undone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "platform/launch.h"
#include "platform/opener.h"
#include "platform/wait.h"
#include "pubtest.h"
#include "support/session.h"
#include "ui/session/session.h"

namespace {

// Quotes and backslashes group words as in a shell, but variables, backquotes and semicolons stay
// plain text. An empty pair of quotes still makes a word, so "ed ''" gives two words, while an
// empty setting gives an empty list.
TEST(SplitCommandWords, SplitsLikeAShellWithoutExpanding) {
    struct Case {
        const char* setting;
        QStringList words;
    };
    const Case cases[] = {
        {"wordpad", {"wordpad"}},
        {"  libre  --writer   ", {"libre", "--writer"}},
        {"'/opt/my editor/ed' -n", {"/opt/my editor/ed", "-n"}},
        {"\"/opt/my editor/ed\" \"a \\\"b\\\"\"", {"/opt/my editor/ed", "a \"b\""}},
        {"ed a\\ b", {"ed", "a b"}},
        {"ed '$HOME' `x` ;ls", {"ed", "$HOME", "`x`", ";ls"}},
        {"ed ''", {"ed", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto words = vx::splitCommandWords(QString::fromUtf8(c.setting));
        ASSERT_TRUE(words.has_value()) << c.setting;
        EXPECT_EQ(*words, c.words) << c.setting;
    }
    // An unclosed quote gives no value at all, which callers can tell from the empty list of an
    // empty setting.
    EXPECT_FALSE(vx::splitCommandWords("ed 'open").has_value());
    EXPECT_FALSE(vx::splitCommandWords("ed \"open").has_value());
}

// A stand-in word processor: a shell script that writes each argument it gets,
// ended by a zero byte, to a file beside itself.
class FakeWordProcessor : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        // The space in the folder name forces every command that names a program here to quote its
        // path.
        bin_ = dir_.filePath("bin dir");
        QDir().mkpath(bin_);
    }
    void TearDown() override { vxtest::resetSession(); }

    // Writes an executable script that leaves its arguments in a file called after itself plus
    // ".args", and returns the script's path for use in a setting.
    QString makeProgram(const QString& name) {
        const QString path = bin_ + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go to a .tmp file that is renamed when complete, so a test waiting for the
        // .args file never reads half a list. The zero byte keeps arguments with spaces or quotes
        // apart.
        f.write("#!/bin/sh\nout=\"$(dirname \"$0\")/" + name.toUtf8() +
                ".args\"\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Waits for the script's note, because the program runs on its own after the launch returns.
    // If it never appears, the marker text comes back and fails the caller's comparison.
    QStringList argumentsOf(const QString& name) {
        const QString out = bin_ + "/" + name + ".args";
        if (!vxtest::waitUntil([&] { return QFile::exists(out); })) return {"<never started>"};
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        // Each argument ends with a zero byte, so splitting leaves one empty piece at the end:
        // "a", "b" and "". A script run without arguments leaves just that piece, and the list
        // ends up empty.
        args.removeLast();
        return args;
    }
    QTemporaryDir dir_;
    QString bin_;
};

TEST_F(FakeWordProcessor, FileIsOneArgumentWhateverItsNameHolds) {
    const QString program = makeProgram("wp");
    const QString files[] = {
        dir_.filePath("plain.DOC"),
        dir_.filePath("SMITH, JOHN 5A.DOC"),
        dir_.filePath("O'Brien \"Jo\"; rm -rf x; $(touch y) `z`.DOC"),
    };
    for (const QString& file : files) {
        // Without this the note of the previous round would end the wait at once and be compared
        // with the new file.
        QFile::remove(bin_ + "/wp.args");
        ASSERT_TRUE(vx::LaunchWordProcessor("'" + program + "' --new-window", file)) << file.toStdString();
        EXPECT_EQ(argumentsOf("wp"), (QStringList{"--new-window", file}));
    }
    // The third name contains $(touch y). Had a shell read the name, a file y would now be in the
    // current folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("y")));
}

// The desktop's MIME database of the test: empty, or naming one program for
// the given types. Restores the environment when it goes.
class MimeDatabase {
public:
    // Builds the folders under root and points the XDG variables at them. With no types the data
    // folder is the empty one, so no program is on offer. The root should be new for each
    // database, so that nothing from an earlier one is found.
    MimeDatabase(const QString& root, const QByteArray& types = {}, const QByteArray& exec = "true %f") {
        const QString empty = root + "/empty";
        QDir().mkpath(empty);
        QString data = empty;
        if (!types.isEmpty()) {
            data = root + "/data";
            QDir().mkpath(data + "/applications");
            QFile desktop(data + "/applications/vexumtestwp.desktop");
            EXPECT_TRUE(desktop.open(QIODevice::WriteOnly));
            desktop.write("[Desktop Entry]\nType=Application\nName=Test word processor\nExec=" + exec +
                          "\nMimeType=" + types + "\n");
        }
        // The types of files stay the system's; the programs are the test's.
        const QString typesDir = root + "/types";
        QDir().mkpath(typesDir);
        // Looked up before the variables below change, while the system's own folders can still be
        // found.
        static const QString systemTypes =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, "mime", QStandardPaths::LocateDirectory);
        if (!systemTypes.isEmpty()) QFile::link(systemTypes, typesDir + "/mime");
        set("XDG_DATA_HOME", data);
        set("XDG_DATA_DIRS", typesDir);
        set("XDG_CONFIG_HOME", empty);
        set("XDG_CONFIG_DIRS", empty);
        // Without a named desktop the opener uses the database itself.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            set(name, std::nullopt);
    }
    // A variable that was not set before is unset again, not left as an empty string, since
    // programs may treat the two differently.
    ~MimeDatabase() {
        for (const auto& [name, value] : saved_) {
            if (value) qputenv(name.c_str(), *value);
            else qunsetenv(name.c_str());
        }
    }

private:
    // Keeps the old value before changing it. Each name is set once per database, so the order of
    // restoring does not matter.
    void set(const char* name, std::optional<QString> value) {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value) qputenv(name, value->toLocal8Bit());
        else qunsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<QByteArray>>> saved_;
};

// The fallback when the setting starts nothing: the program the desktop names
// for the file's extension, else its opener when it has a program for the
// content, else nothing (and the caller says "Program not found").
TEST_F(FakeWordProcessor, FallsBackToWhatTheDesktopOpensTheFileWith) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty()) GTEST_SKIP() << "xdg-utils is not installed";
    const QString wp = makeProgram("wp");
    makeProgram("xdg-open");
    const QByteArray oldPath = qgetenv("PATH");
    // The scripts come first, so the test's xdg-open hides the real one, while the rest of the
    // path still supplies the other desktop tools.
    qputenv("PATH", bin_.toLocal8Bit() + ":" + oldPath);
    const QString file = dir_.filePath("para 1.DOC");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The name says Word document but the content is plain text. The two ways of finding a
        // type therefore disagree, and the cases can tell which one chose the program.
        f.write("A paragraph in plain text.\r\n");
    }
    struct Case {
        const char* name;
        QByteArray types;  // empty: no program for anything
        const char* started;  // nullptr: nothing
        QStringList arguments;
    };
    const Case cases[] = {
        {"a program for the extension's type", "application/msword;", "wp", {"--new", file}},
        {"a program only for the content", "text/plain;", "xdg-open", {file}},
        {"no program at all", "", nullptr, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MimeDatabase db(dir_.filePath(QStringLiteral("mime%1").arg(++n)), c.types,
                        "\"" + wp.toUtf8() + "\" --new %f");
        // A program that does not exist, a setting that cannot be split and a Windows program name
        // must all lead to the same fallback.
        for (const char* setting : {"no-such-word-processor", "'unterminated", "WordPad.exe"}) {
            SCOPED_TRACE(setting);
            QFile::remove(bin_ + "/wp.args");
            QFile::remove(bin_ + "/xdg-open.args");
            EXPECT_EQ(vx::LaunchWordProcessor(QString::fromLatin1(setting), file), c.started != nullptr);
            if (c.started) {
                EXPECT_EQ(argumentsOf(c.started), c.arguments);
            } else {
                // There is no event to wait for when nothing should start, so a fixed pause gives
                // a wrongly started opener time to leave its note.
                vx::pauseEvents(200);
                EXPECT_FALSE(QFile::exists(bin_ + "/xdg-open.args"));
            }
        }
    }
    qputenv("PATH", bin_.toLocal8Bit());  // no desktop tools at all
    EXPECT_FALSE(vx::LaunchWordProcessor(QStringLiteral("no-such-word-processor"), file));
    qputenv("PATH", oldPath);
}

// The file replaces %f, %F or %U, also inside a word as in "--file=%f", and is added at the end
// when the entry has no file code. %c becomes the name, %% a percent sign, and %i and %k vanish.
// The file name's space never splits it. An empty or unterminated entry gives no command.
TEST(DesktopEntryCommand, FillsInTheFieldCodes) {
    struct Case {
        const char* exec;
        std::optional<QStringList> command;
    };
    const QString f = "/r/SMITH, ANN_5A.DOC";
    const Case cases[] = {
        {"abiword %f", QStringList{"abiword", f}},
        {"abiword", QStringList{"abiword", f}},
        {"lowriter --writer %U", QStringList{"lowriter", "--writer", f}},
        {"ed %i --title=%c --file=%f 100%%", QStringList{"ed", "--title=Writer", "--file=" + f, "100%"}},
        {"\"/opt/my ed/ed\" %F", QStringList{"/opt/my ed/ed", f}},
        {"ed %k %f", QStringList{"ed", f}},
        {"ed \"unterminated", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(vx::desktopEntryCommand(c.exec, "Writer", f), c.command) << c.exec;
}

// A desktop that records what it is asked to do.
class RecordingDesktop : public vx::DesktopWindows {
public:
    // Borrowed from the test and to be set before any key is sent. The desktop itself is handed
    // over to setDesktopWindows, so the events are kept outside it.
    std::vector<std::pair<int, bool>>* keys;
    std::vector<vx::WindowRef> foregrounds;  // answered in turn, the last repeated
    bool canType = true;
    size_t asked = 0;

    // With {7, 7, 7, 42} the fourth call and all later ones answer 42. The list needs at least one
    // entry, because size() - 1 wraps around on an empty one.
    vx::WindowRef foreground() override {
        const size_t n = std::min(asked++, foregrounds.size() - 1);
        return foregrounds[n];
    }
    std::optional<bool> exists(vx::WindowRef) override { return true; }
    bool requestClose(vx::WindowRef) override { return true; }
    // A refused key is not recorded, so an empty list proves that nothing was typed.
    bool key(int code, bool down) override {
        if (!canType) return false;
        keys->push_back({code, down});
        return true;
    }
};

// Alt, code 18, is held only around the press of the first key and is released before that key is.
// For "TS" this gives Alt down, T down, Alt up, T up, then S down and up without Alt.
TEST(SendMenuKeys, AltWithTheFirstKeyThenPlainPresses) {
    struct Case {
        const char* sequence;
        std::vector<std::pair<int, bool>> events;
    };
    const Case cases[] = {
        {"TS", {{18, true}, {'T', true}, {18, false}, {'T', false}, {'S', true}, {'S', false}}},
        {"T", {{18, true}, {'T', true}, {18, false}, {'T', false}}},
        {"O12", {{18, true}, {'O', true}, {18, false}, {'O', false}, {'1', true}, {'1', false}, {'2', true}, {'2', false}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, bool>> keys;
        auto desktop = std::make_unique<RecordingDesktop>();
        desktop->keys = &keys;
        desktop->foregrounds = {1};
        vx::setDesktopWindows(std::move(desktop));
        EXPECT_TRUE(vx::SendMenuKeys(c.sequence)) << c.sequence;
        EXPECT_EQ(keys, c.events) << c.sequence;
    }
    std::vector<std::pair<int, bool>> keys;
    auto refusing = std::make_unique<RecordingDesktop>();
    refusing->keys = &keys;
    refusing->foregrounds = {1};
    refusing->canType = false;
    vx::setDesktopWindows(std::move(refusing));
    EXPECT_FALSE(vx::SendMenuKeys("TS"));
    // An empty sequence also reports failure, since there is no key to send.
    EXPECT_FALSE(vx::SendMenuKeys(""));
    EXPECT_TRUE(keys.empty());
    // Takes the recording desktop out before the local list it points to goes away.
    vx::setDesktopWindows(nullptr);
}

TEST(WaitForOtherForeground, ReturnsOnceAnotherWindowIsInFront) {
    auto desktop = std::make_unique<RecordingDesktop>();
    // The desktop is moved away below, so this pointer is the test's only way to read the count.
    // It is valid until the desktop is replaced at the end.
    RecordingDesktop* d = desktop.get();
    std::vector<std::pair<int, bool>> keys;
    d->keys = &keys;
    d->foregrounds = {7, 7, 7, 42};
    vx::setDesktopWindows(std::move(desktop));
    vx::WaitForOtherForeground(7);
    EXPECT_EQ(vx::foregroundWindow(), 42u);
    // The first three answers are the window being left, so at least four questions are needed to
    // see 42. The exact number is left open.
    EXPECT_GE(d->asked, 4u);
    vx::setDesktopWindows(nullptr);
}

TEST(DesktopWindows, WithoutAWindowedDesktopNothingIsDoneToOthers) {
    vx::setDesktopWindows(nullptr);
    // Offscreen knows no other programs: the desktop cannot act on them.
    vx::DesktopWindows& desktop = vx::desktopWindows();
    EXPECT_FALSE(desktop.knowsWindows());
    // No value means the desktop cannot tell, which is different from false, the answer for a
    // window that is gone.
    EXPECT_FALSE(desktop.exists(5).has_value());
    EXPECT_FALSE(desktop.requestClose(5));
    EXPECT_FALSE(vx::SendMenuKeys("TS"));
}

}  // namespace
