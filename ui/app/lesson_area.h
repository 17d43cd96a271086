#pragma once
// The game window's child window area. While a resumed lesson catches up,
// its screens are built off screen: the area's viewport is hidden, so that
// creating, showing, raising, activating and resizing a lesson window costs
// no show events, no focus passes and no title bar layout, and the screens
// appear once, as they stand when the student takes over.
//
// The area lines its minimised windows up along its bottom only while they
// are on screen. Meanwhile that row is kept here, in the area's order and at
// the moments the area would arrange it (a window minimised or restored, a
// window removed, the area resized), so that it looks as it would have.
#include <QMdiArea>

class QMdiSubWindow;

namespace vx {

class LessonArea : public QMdiArea {
    Q_OBJECT
public:
    explicit LessonArea(QWidget* parent = nullptr);

    // Takes the lesson windows off screen (true) or puts them back (false).
    void holdScreens(bool hold);
    bool screensHeld() const { return held_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void windowStateChanged(Qt::WindowStates before, Qt::WindowStates now);
    void arrangeMinimised();
    bool held_ = false;
};

}  // namespace vx
