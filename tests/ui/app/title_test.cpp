/*
 * Tests the title screen from its arithmetic up to the living window. Tables of cases check the
 * notice year, the number of animation steps and the font size without a window. The fixture then
 * opens a fresh world with a given Title file and builds the window from it; settings and
 * arguments that the window should see are set between open() and create(). Start and close are
 * followed through the session's screens, where MainF turns null and SignInForm appears.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "core/course_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/app/title_screen.h"
#include "ui/records/record_location_dialog.h"
#include "ui/records/signin_window.h"
#include "ui/records/support.h"

namespace {

struct YearCase {
    const char* name;
    QDate date;
    int year;
};

TEST(TitleNotice, YearFollowsTheProgramFileDate) {
    // The dates lie on both sides of the change: 31 October still gives its own year, while 15
    // November already gives the next.
    const YearCase cases[] = {
        {"15 November shows the next year", QDate(2026, 11, 15), 2027},
        {"31 December shows the next year", QDate(2026, 12, 31), 2027},
        {"31 October shows its own year", QDate(2026, 10, 31), 2026},
        {"1 January shows its own year", QDate(2027, 1, 1), 2027},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vx::NoticeYear(c.date), c.year) << c.name;
        // Characters 13 to 16, counted from 1.
        EXPECT_EQ(vx::NoticeCaption(c.date).mid(12, 4), QString::number(c.year)) << c.name;
    }
}

TEST(TitleAnimation, StepCountShrinksTheDistanceByQuarters) {
    struct Case {
        int mid, width2, title1Left, steps;
    };
    // A step takes away a quarter of the distance and drops the fraction, so 75 becomes 56 and 3
    // becomes 2, until one pixel is left. In the last row width2 is far larger than mid, and the
    // result is no steps rather than a negative count.
    const Case cases[] = {
        {10, 0, 9, 0},   // one pixel to go: nothing to do
        {10, 0, 8, 1},   // 2 -> 1
        {10, 0, 6, 3},   // 4 -> 3 -> 2 -> 1
        {100, 0, 0, 13}, // 100 75 56 42 31 23 17 12 9 6 4 3 2 (1)
        {100, 400, 50, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(vx::IntroStepCount(c.mid, c.width2, c.title1Left), c.steps) << c.mid << " " << c.title1Left;
}

// The size the fitting rule names, one size at a time: up from 8 while the
// line keeps clear of the sides, then down while two and a half lines are
// too tall.
int sizeWalkedOneByOne(QFont f, const QString& text, int width, int height) {
    // Both helpers change the size of f, which is this function's own copy, so each sets the size
    // before it measures.
    auto widthAt = [&](int s) {
        f.setPixelSize(s);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    auto heightAt = [&](int s) {
        f.setPixelSize(s);
        return QFontMetrics(f).height();
    };
    // The side margin grows with the size: in a panel 617 wide, a line at size 50 must stay under
    // 617 - 50 - 8 = 559. This also ends the walk for an empty line, whose width stays 0: in a
    // panel 120 wide it stops at 112.
    int size = 8;
    while (widthAt(size) < width - size - 8) ++size;
    // The loop stops at the first size that does not fit, so one step back gives the last that
    // did. If 8 is already too wide, 7 comes out, and the height rule can take it down to 1.
    --size;
    while (size > 1 && std::lround(2.5 * heightAt(size)) >= height) --size;
    return size;
}

TEST(TitleFont, SearchPicksTheSizeOfTheOneByOneWalk) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(21);
    f.setBold(true);
    f.setItalic(true);
    struct Case {
        const char* name;
        QString text;
        int width, height;
    };
    // The cases differ in what stops the growth: the width, the height, or neither because the
    // text or the panel allows no size at all.
    const Case cases[] = {
        {"the bundled course's first line", "Write a Paragraph", 617, 177},
        {"a short line, held back by the height", "Vexum", 617, 177},
        {"one narrow letter", "l", 617, 177},
        {"wide letters", "WWWWWWWWWW", 617, 177},
        {"too long for any size", QString(120, 'W'), 617, 177},
        {"an empty line in a small panel", "", 120, 40},
        {"a panel too small for any size", "Vexum", 20, 10},
        {"a tall narrow panel", "Writing Tutor", 200, 400},
        {"spaces only", "     ", 300, 90},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vx::FitTitlePixelSize(f, c.text, c.width, c.height), sizeWalkedOneByOne(f, c.text, c.width, c.height))
            << c.name;
}

class TitleScreen : public ::testing::Test {
protected:
    std::unique_ptr<vxtest::SignInWorld> world;
    void open(const QByteArray& title) {
        world.reset();  // its end resets the state the new one sets up
        world = std::make_unique<vxtest::SignInWorld>(title);
    }
    // The pointer returned is good until the window closes. The window frees itself then, so tests
    // watch MainF instead of using the pointer again.
    TitleWindow* create() {
        TitleWindow* t = vx::CreateTitleScreen(vxtest::session(), {});  // a missing Title file goes to standard error
        EXPECT_EQ(vxtest::screens().MainF, t);
        return t;
    }
};

TEST_F(TitleScreen, ReadsTheTitleFileAndFitsTheLines) {
    // Lines one and two are the titles, the third is ignored here, and the fourth names the
    // script, which is looked for in the program folder.
    open("Write a Paragraph\r\nwith Vexum\r\nnot used\r\nParagraph\r\n");
    TitleWindow* t = create();
    const auto& st = vxtest::session();
    EXPECT_EQ(t->Title1->text(), "Write a Paragraph");
    EXPECT_EQ(t->Title2->text(), "with Vexum");
    EXPECT_EQ(t->windowTitle(), "Write a Paragraph with Vexum");
    EXPECT_EQ(st.settings.ScriptBase, st.settings.ProgramDir + "Paragraph");
    EXPECT_TRUE(t->LogoP->isVisible());
    ASSERT_NE(st.TitleFile, nullptr);

    // The longer line fills the panel without touching its edges, and two
    // and a half lines stay within its height.
    const QFont f = t->Title1->font();
    const int size = f.pixelSize();
    const int w = QFontMetrics(f).horizontalAdvance("Write a Paragraph");
    EXPECT_LT(w, t->LogoP->width() - size - 8);
    QFont bigger = f;
    // At two pixels more the margin is (size + 2) + 8, hence the 10 in the next check. One of the
    // two limits must fail there, or the font chosen was too small.
    bigger.setPixelSize(size + 2);
    const bool widthStopsIt = QFontMetrics(bigger).horizontalAdvance("Write a Paragraph") >= t->LogoP->width() - size - 10;
    const bool heightStopsIt = std::lround(2.5 * QFontMetrics(bigger).height()) >= t->LogoP->height();
    EXPECT_TRUE(widthStopsIt || heightStopsIt) << "font " << size << " could have been larger";

    // With room for a gap, the lines stand a third of the free height apart.
    const int h = t->Title1->height();
    // The free height is split into three: above, between and below the lines. With a panel 177
    // high and lines of 50, the gap is (177 - 100 - 8) / 3 = 23, which puts the lines at 27 and
    // 100.
    const int gap = (t->LogoP->height() - 2 * h - 8) / 3;
    if (gap > 8) {
        EXPECT_EQ(t->Title1->y(), gap + 4);
        EXPECT_EQ(t->Title2->y(), 2 * gap + 4 + h);
    }
}

TEST_F(TitleScreen, ProductWordInTheSecondLineStartsTheAnimation) {
    struct Case {
        const char* line2;
        bool animated;
    };
    // The word counts in any mix of capitals and anywhere in the line.
    const Case cases[] = {
        {"VEXUM writing course", true},
        {"with vExUm", true},
        {"a writing course", false},
    };
    for (const auto& c : cases) {
        open(QByteArray("A Course\r\n") + c.line2 + "\r\n\r\nParagraph\r\n");
        TitleWindow* t = create();
        EXPECT_EQ(t->Image1->isVisibleTo(t), c.animated) << c.line2;
        EXPECT_EQ(t->IntroTimer->isActive(), c.animated) << c.line2;
        if (c.animated) {
            // Read before the wait lets the timer run, so this is still the starting place.
            const int startLeft = t->Title2->x();
            ASSERT_TRUE(vxtest::waitUntil([&] { return !t->IntroTimer->isActive(); }, 20000)) << c.line2;
            // The second line has moved towards the first one's left edge.
            if (t->Step > 0) {
                EXPECT_LT(t->Title2->x(), startLeft) << c.line2;
            }
            // The lines need not meet exactly. With a Step of 0 the allowance is still max(0, 1) *
            // 2 = 2 pixels.
            EXPECT_LE(t->Title2Left - t->Title1Left, std::max(t->Step, 1) * 2) << c.line2;
        }
        world.reset();
    }
}

TEST_F(TitleScreen, TitlesTooLongForAnyStepStillOpen) {
    // The product word asks for the animation, but the line is far too wide to leave it any way to
    // go. The timer must still stop by itself.
    open("V\r\nvexum " + QByteArray(120, 'W') + "\r\n\r\nParagraph\r\n");
    TitleWindow* t = create();
    EXPECT_EQ(t->Step, 0);
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(vxtest::waitUntil([&] { return !t->IntroTimer->isActive(); }, 20000));
}

TEST_F(TitleScreen, MissingTitleFileKeepsTheDesignedLook) {
    open("");
    QFile::remove(world->dirs.programDir() + "Title");
    TitleWindow* t = create();
    // The session has its TitleFile object even when there is no such file; the failure shows in
    // its error flag.
    EXPECT_TRUE(vxtest::session().TitleFile->ErrorReported());
    EXPECT_FALSE(t->LogoP->isVisible());
    EXPECT_EQ(t->windowTitle(), " ");
    EXPECT_TRUE(vxtest::session().settings.ScriptBase.empty());
}

TEST_F(TitleScreen, ClosingBeforeStartEndsTheProgramAfterStartItDoesNot) {
    open("A\r\nB\r\n\r\nParagraph\r\n");
    TitleWindow* t = create();
    // The terminating flag is set by the close itself, but the window is freed later, when events
    // run.
    t->close();
    EXPECT_TRUE(vx::terminating());
    EXPECT_TRUE(vxtest::waitUntil([] { return vxtest::screens().MainF.isNull(); }));

    // The first half left the program terminating. The new world has to clear that, or the check
    // after the click would fail.
    open("A\r\nB\r\n\r\nParagraph\r\n");
    world->writeSettings("[Records]\r\nPath=Current\r\n");
    t = create();
    QTest::mouseClick(t->PressSpaceB, Qt::LeftButton);
    EXPECT_FALSE(vx::terminating());
    // Pressing start clears this setting, so the title window can close while the program goes on
    // to the sign-in window.
    EXPECT_FALSE(vxtest::session().settings.QuitOnTitleClose);
    EXPECT_TRUE(vxtest::waitUntil([] { return vxtest::screens().MainF.isNull(); }));
    ASSERT_FALSE(vxtest::screens().SignInForm.isNull());
    EXPECT_EQ(vxtest::screens().SignInForm->windowTitle(), "Record keeping");
}

TEST_F(TitleScreen, ACommandLineArgumentPressesStartWithoutAnimation) {
    open("A\r\nwith Vexum\r\n\r\nParagraph\r\n");
    world->writeSettings("[Records]\r\nPath=Current\r\n");
    // Set after open(), which resets the session, and before create(). The second title line holds
    // the product word, so without the argument the animation would run.
    vxtest::session().settings.Arguments = {"0"};
    TitleWindow* t = create();
    // The window is looked at before the wait, since it is gone afterwards.
    EXPECT_FALSE(t->IntroTimer->isActive());
    EXPECT_FALSE(t->Image1->isVisibleTo(t));
    EXPECT_TRUE(vxtest::waitUntil([] { return vxtest::screens().MainF.isNull() && !vxtest::screens().SignInForm.isNull(); }));
}

TEST_F(TitleScreen, ImportIsOfferedOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        open("A\r\nB\r\n\r\nParagraph\r\n");
        vxtest::session().settings.AllowImport = allowed;
        // Made by hand, so that Import opens no real import window.
        auto* t = new TitleWindow(vxtest::session(), {});
        QSignalSpy opened(t, &TitleWindow::importRequested);
        // Sent straight to the button, as a right click on it would be. The menu is up when
        // sendEvent returns, so it must open without an event loop of its own, which would hold
        // the test here.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), t->PressSpaceB->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(t->PressSpaceB, &menu);
        EXPECT_EQ(t->PopupMenu1->isVisible(), allowed);
        if (allowed) {
            t->PopupMenu1->hide();
            // The entry is triggered directly, and the spy sees the one request that would open
            // the import window.
            t->Import1->trigger();
            EXPECT_EQ(opened.count(), 1);
            EXPECT_FALSE(t->isVisible());  // shown again when the import form closes
        }
        world.reset();
    }
}

}  // namespace
