#pragma once
// Lesson windows see every key press before their controls do, and hand it
// to the game window first: the game window owns the shortcuts and sends
// typing to the open input box.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace vx {

struct Screens;

// Watches `window` and every widget inside it, now and later added, and
// calls `handler` with each key press aimed at one of them before that
// widget sees it. A press the handler returns true for goes no further.
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent*)>;
    KeyPreview(QWidget* window, Handler handler);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    QWidget* window_;
    Handler handler_;
    // The last press handled and the widget it was aimed at.
    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastTarget_;
};

// The game window's key handler (LessonWindow::FormKeyDown). True when it used the
// key; also true when it moved the focus to another widget (typing that goes
// to the input box), in which case the key is delivered there instead.
bool passKeyToGameWindow(const Screens& screens, QKeyEvent* event);

}  // namespace vx
