#pragma once
// The game window as the lesson's screens, the records, the publishing and
// the lesson itself see it: the area their windows open in and its size, the
// keys it owns, its sounds, its toolbar's switches and the strip below. The
// game window is its one implementation.
#include <QMainWindow>

class QKeyEvent;
class QMdiArea;
class QString;

namespace vx {

class LessonWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // The child window area every lesson screen opens in.
    virtual QMdiArea* mdiArea() const = 0;

    // The window's client area: toolbar, child window area and status strip
    // together, as the layout rules count it.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;

    // The lesson's keyboard commands: every lesson window hands each key
    // press here first. True when it was consumed.
    virtual bool FormKeyDown(QKeyEvent* event) = 0;

    // Plays a wave file of the program directory by its name.
    virtual void playSound(const QString& name) = 0;
    // The sections still to come, in the strip below.
    virtual void setSectionText(const QString& text) = 0;
    // The reward picture (by resource name) and its message.
    virtual void showReward(const QString& picture, const QString& message) = 0;

    // Review pressed: the lesson goes back to its review point.
    virtual void ReviewBClick() = 0;
    // Review becomes available once the lesson has a review point, Topic
    // once a topic is open.
    virtual void enableReview() = 0;
    virtual void enableTopic() = 0;

    // Takes the lesson's screens off screen (true) or puts them back (false),
    // as a resumed lesson catches up.
    virtual void holdScreens(bool hold) = 0;
};

}  // namespace vx
