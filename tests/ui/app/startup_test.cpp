/*
 * Runs the program's whole startup through vx::runStartup with replaced hooks, and checks the
 * order of events, the exit code and the state left behind. The task bar, the splash, the error
 * report and the title hook write into one log, so a single comparison shows both what happened
 * and when. The session is shared by the tests and therefore reset before each run; TearDown also
 * clears the terminating flag, which would otherwise reach the next test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cerrno>

#include "platform/save_file.h"
#include "platform/taskbar.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/startup.h"

namespace {

// Reports a task bar that is always on top, so the width decides whether startup toggles it: at
// 640 it does, at 1024 it does not. It writes to the fixture's log by reference.
struct LoggingTaskbar : vx::TaskbarShell {
    explicit LoggingTaskbar(std::vector<std::string>& log, int width) : log(log), width(width) {}
    std::vector<std::string>& log;
    int width;
    bool hasAlwaysOnTopOption() const override { return true; }
    int screenWidth() const override { return width; }
    bool alwaysOnTop() const override { return true; }
    bool autoHide() const override { return false; }
    void toggleAlwaysOnTop() override { log.push_back("task bar toggled"); }
};

class StartupTest : public ::testing::Test {
protected:
    void TearDown() override {
        vx::resetTerminating();
        vxtest::resetSession();
    }

    // Fills in the hooks common to the tests; each test adds its own createTitleScreen. The task
    // bar is passed on as a pointer and must outlive the run.
    vx::StartupHooks hooks(LoggingTaskbar& taskbar) {
        vx::StartupHooks h;
        h.programDir = QFile::encodeName(dirs.programDir()).toStdString();
        h.taskbar = &taskbar;
        h.showError = [this](const QString& text) { log.push_back("error: " + text.toStdString()); };
        h.showSplash = [this] {
            // The entry's wording depends on whether the game window exists, so a plain "splash"
            // in the log proves the splash came first.
            log.push_back(vxtest::screens().GameF ? "splash after the game window" : "splash");
            auto splash = std::make_unique<QWidget>();
            // Ownership goes to the caller, and this entry records when it lets the splash go.
            QObject::connect(splash.get(), &QObject::destroyed, [this] { log.push_back("splash released"); });
            return splash;
        };
        return h;
    }

    vxtest::TestDirs dirs;
    std::vector<std::string> log;
};

TEST_F(StartupTest, RunsInOrderAndEndsWhenTheGameWindowCloses) {
    LoggingTaskbar taskbar(log, 640);
    vx::StartupHooks h = hooks(taskbar);
    h.createTitleScreen = [this](vx::Session&) {
        auto* game = qobject_cast<TGameF*>(vxtest::screens().GameF.data());
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->isMinimized());
        EXPECT_TRUE(vxtest::session().settings.QuitOnTitleClose);  // settings came first
        // The program's modules start from their initial values.
        EXPECT_EQ(vxtest::session().records.student(), -1);
        EXPECT_TRUE(vxtest::session().lesson.ReviewScriptPos.isEmpty());
        EXPECT_EQ(vxtest::session().lesson.Response, "");
        EXPECT_FALSE(vxtest::session().lesson.GameStarted);
        log.push_back("title");
        QObject::connect(game, &QObject::destroyed, [this] { log.push_back("game window closed"); });
        // The close waits for the event loop, so the window is not closed while startup is still
        // inside this hook.
        QTimer::singleShot(0, game, [game] { game->close(); });
    };
    // Left over from an earlier run in this process.
    vxtest::session().records.signIn(4, {});
    // Values unlike the initial ones, so the checks in the title hook cannot pass just because
    // nothing had ever been set.
    vxtest::session().lesson.ReviewScriptPos = vx::SavedCursor{7};
    vxtest::session().lesson.Response = "old";
    vxtest::session().lesson.GameStarted = true;
    vxtest::resetSession();
    EXPECT_EQ(vx::runStartup(vxtest::session(), {"12", "x"}, h), 0);
    // The task bar is toggled once on the way in and once more at the end, which puts it back.
    EXPECT_EQ(log, (std::vector<std::string>{"task bar toggled", "splash", "title", "splash released",
                                             "game window closed", "task bar toggled"}));
    EXPECT_EQ(vxtest::session().settings.Arguments, (std::vector<std::string>{"12", "x"}));
    EXPECT_TRUE(vxtest::screens().GameF.isNull());
    EXPECT_TRUE(QFile::exists(dirs.programDir() + "Game.ini"));
    EXPECT_TRUE(vx::terminating());
}

TEST_F(StartupTest, AProgramEndedBeforeTheLoopDoesNotHang) {
    LoggingTaskbar taskbar(log, 1024);  // wide: the task bar is left alone
    vx::StartupHooks h = hooks(taskbar);
    h.createTitleScreen = [this](vx::Session&) {
        log.push_back("title");
        // Ending is asked for before any loop runs; startup has to notice this, as nothing would
        // end a loop entered afterwards.
        vx::terminateApplication();  // as the file error report's Exit does
    };
    vxtest::resetSession();
    EXPECT_EQ(vx::runStartup(vxtest::session(), {}, h), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"splash", "title", "splash released"}));
    EXPECT_TRUE(vxtest::screens().GameF.isNull());  // freed on the way out
}

TEST_F(StartupTest, SettingsThatCannotBeWrittenEndTheProgram) {
    LoggingTaskbar taskbar(log, 640);
    vx::StartupHooks h = hooks(taskbar);
    h.createTitleScreen = [this](vx::Session&) { log.push_back("title"); };
    vx::setWriteFaultInjector([](vx::WriteStep, const QString&) { return EROFS; });
    vxtest::resetSession();
    const int code = vx::runStartup(vxtest::session(), {}, h);
    // The injector is global, so it is removed before any check.
    vx::setWriteFaultInjector(nullptr);
    EXPECT_EQ(code, 1);
    // The error is the sole entry: even at width 640 the task bar is not touched, and neither
    // splash nor title appears.
    EXPECT_EQ(log, (std::vector<std::string>{"error: Unable to write to " + h.programDir + "Game.ini"}));
    EXPECT_TRUE(vxtest::screens().GameF.isNull());
}

}  // namespace
