/*
 * Drives vx::TaskbarAdjust against a fake shell that counts toggles, so no real taskbar is
 * touched. Passing false is the call at the start, which may switch always-on-top off; passing
 * true is the call at the end, which switches it back. The end call does not look at the taskbar's
 * state, so the result of the start call decides whether it is made.
 */
#include <gtest/gtest.h>

#include "platform/taskbar.h"

namespace {

struct FakeTaskbar : vx::TaskbarShell {
    // The defaults describe a taskbar that the start call does adjust.
    bool option = true;
    int width = 640;
    bool onTop = true;
    bool hide = false;
    int toggles = 0;
    bool hasAlwaysOnTopOption() const override { return option; }
    int screenWidth() const override { return width; }
    bool alwaysOnTop() const override { return onTop; }
    bool autoHide() const override { return hide; }
    void toggleAlwaysOnTop() override {
        ++toggles;
        // Flipping the state lets a second toggle bring onTop back to true, as a real switch
        // would.
        onTop = !onTop;
    }
};

TEST(TaskbarAdjust, TogglesOnlyANarrowScreensAlwaysOnTopTaskbar) {
    struct Case {
        const char* name;
        int width;
        bool onTop, autoHide, option;
        bool adjusted;
    };
    // 640 is the widest screen still adjusted; 641 already is not.
    const Case cases[] = {
        {"640 wide, on top", 640, true, false, true, true},
        {"narrower still", 320, true, false, true, true},
        {"641 wide", 641, true, false, true, false},
        {"1024 wide", 1024, true, false, true, false},
        {"auto-hide", 640, true, true, true, false},
        {"not on top", 640, false, false, true, false},
        {"not on top, auto-hide", 640, false, true, true, false},
        {"desktop without the option", 640, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTaskbar t;
        t.width = c.width;
        t.onTop = c.onTop;
        t.hide = c.autoHide;
        t.option = c.option;
        const bool adjusted = vx::TaskbarAdjust(t, false);
        EXPECT_EQ(adjusted, c.adjusted);
        EXPECT_EQ(t.toggles, c.adjusted ? 1 : 0);
        // What the start changed, the end sets back, without asking again.
        if (adjusted) {
            EXPECT_FALSE(t.onTop);
            EXPECT_TRUE(vx::TaskbarAdjust(t, true));
            EXPECT_EQ(t.toggles, 2);
            EXPECT_TRUE(t.onTop);
        }
    }
}

TEST(TaskbarAdjust, RestoreIgnoresTheStateButNotTheWidth) {
    FakeTaskbar narrow;
    // With these two values a start call would return false and toggle nothing.
    narrow.onTop = false;
    narrow.hide = true;
    EXPECT_TRUE(vx::TaskbarAdjust(narrow, true));
    EXPECT_EQ(narrow.toggles, 1);

    FakeTaskbar wide;
    wide.width = 800;
    EXPECT_FALSE(vx::TaskbarAdjust(wide, true));
    EXPECT_EQ(wide.toggles, 0);
}

}  // namespace
