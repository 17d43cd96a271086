// The lesson area off screen ends where the same steps on screen end: every
// window at the place and size it would have, the minimised ones lined up
// along the bottom in the area's order, the same window active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "ui/app/lesson_area.h"

namespace {

// One scenario, kept as a function so that the same steps can be played on an area on screen and
// on a held one.
struct Steps {
    const char* name;
    // Plays the steps on the area; the windows are made by `open`.
    std::function<void(vx::LessonArea&, const std::function<QMdiSubWindow*(const char*)>&)> play;
};

// What the two runs are compared by. Geometry is keyed by title, so titles must differ within a
// scenario; a closed window has no entry, and active stays empty if no window is active.
struct Outcome {
    QMap<QString, QRect> geometry;
    QString active;
};

// Plays the steps in a fresh 800 x 600 window. With held set, the area is taken off screen before
// the first window opens and released after the last step, so the outcome is always read on
// screen.
Outcome run(const Steps& steps, bool held) {
    QMainWindow window;
    auto* area = new vx::LessonArea;
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    window.setCentralWidget(area);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    if (held) area->holdScreens(true);
    // Windows all open at the same place and size, so any difference in the outcome comes from the
    // steps.
    auto open = [area](const char* title) {
        auto* w = area->addSubWindow(new QLabel(QString::fromLatin1(title)));
        w->setWindowTitle(QString::fromLatin1(title));
        w->setGeometry(40, 40, 300, 200);
        w->show();
        return w;
    };
    steps.play(*area, open);
    if (held) {
        EXPECT_FALSE(area->viewport()->isVisible()) << steps.name << ": the windows were on screen while held";
        area->holdScreens(false);
    }
    // Lets pending layout and activation events run before anything is measured, in both kinds of
    // run.
    QApplication::processEvents();
    Outcome out;
    for (QMdiSubWindow* w : area->subWindowList()) {
        EXPECT_TRUE(w->isVisible()) << steps.name << ": " << w->windowTitle().toStdString() << " is not shown";
        out.geometry[w->windowTitle()] = w->geometry();
    }
    if (QMdiSubWindow* a = area->activeSubWindow()) out.active = a->windowTitle();
    return out;
}

TEST(LessonArea, OffScreenEndsAsOnScreen) {
    const Steps cases[] = {
        {"minimised in turn, then another activated",
         [](vx::LessonArea& area, auto open) {
             QMdiSubWindow* ideas = open("Ideas");
             QMdiSubWindow* notes = open("Notes");
             QMdiSubWindow* text = open("Text");
             area.setActiveSubWindow(notes);
             notes->showMinimized();
             area.setActiveSubWindow(ideas);
             ideas->showMinimized();
             area.setActiveSubWindow(text);
         }},
        {"a minimised window restored, and one closed",
         [](vx::LessonArea& area, auto open) {
             QMdiSubWindow* a = open("A");
             QMdiSubWindow* b = open("B");
             QMdiSubWindow* c = open("C");
             QMdiSubWindow* d = open("D");
             for (QMdiSubWindow* w : {a, b, c}) {
                 area.setActiveSubWindow(w);
                 w->showMinimized();
             }
             // Takes B out of the middle of the minimised A, B and C; deleting A then removes the
             // first as well, so C alone is left in the row.
             b->showNormal();
             area.setActiveSubWindow(d);
             delete a;
         }},
        {"the area resized with windows minimised",
         [](vx::LessonArea& area, auto open) {
             QMdiSubWindow* a = open("A");
             QMdiSubWindow* b = open("B");
             a->showMinimized();
             b->showMinimized();
             // The bottom edge moves up by 100 while A and B are minimised, so their row has to
             // move with it. The events are run at once so that a held area gets its new size
             // before it is released.
             area.window()->resize(700, 500);
             QApplication::processEvents();
         }},
    };
    for (const Steps& steps : cases) {
        const Outcome shown = run(steps, false);
        const Outcome held = run(steps, true);
        EXPECT_EQ(held.geometry, shown.geometry) << steps.name;
        EXPECT_EQ(held.active, shown.active) << steps.name;
    }
}

// The row itself, so that the comparison above is not between two rows left
// where the windows stood.
TEST(LessonArea, MinimisedWindowsLineUpAlongTheBottom) {
    const Steps steps{"two minimised", [](vx::LessonArea& area, auto open) {
                          QMdiSubWindow* a = open("A");
                          QMdiSubWindow* b = open("B");
                          area.setActiveSubWindow(a);
                          a->showMinimized();
                          area.setActiveSubWindow(b);
                          b->showMinimized();
                      }};
    const Outcome held = run(steps, true);
    const QRect a = held.geometry.value("A");
    const QRect b = held.geometry.value("B");
    // A title that is missing gives an empty rectangle; without this check two missing windows
    // would agree on y.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.y(), b.y());
    // The windows opened at y = 40, and 300 is half the window's height, so a row left in place
    // fails.
    EXPECT_GT(a.y(), 300) << "the row is not at the bottom";
    // Left edges exactly one width apart mean neither gap nor overlap: with a width of w, one
    // stands at 0 and the other at w. Either may come first.
    EXPECT_EQ(qAbs(a.x() - b.x()), a.width()) << "the two are not side by side";
    EXPECT_EQ(qMin(a.x(), b.x()), 0);
}

}  // namespace
