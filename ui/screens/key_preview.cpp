#include "ui/screens/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"

namespace vx {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    watch(window);
}

void KeyPreview::watch(QObject* object) {
    if (!object->isWidgetType()) return;
    object->installEventFilter(this);
    for (QObject* child : object->children()) watch(child);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A press that no widget takes travels up to the parents, whose filters
    // see it again; only the widget it was aimed at counts. That is the focus
    // widget when the focus is inside the window; otherwise (a key sent to a
    // control directly) the first widget to see it.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == window_ || window_->isAncestorOf(focus))) {
        if (widget != focus) return false;
    } else if (event == lastEvent_ && lastTarget_ && widget->isAncestorOf(lastTarget_)) {
        return false;
    }
    lastEvent_ = event;
    lastTarget_ = widget;
    return handler_(static_cast<QKeyEvent*>(event));
}

namespace {
// Set while the game window handles a key, and while a key it moved the
// focus for is handed on: a key sent on from inside (the game window types
// the key into the input box it focused) has been seen by it already, and
// passing it again could send it round for ever.
int insideGameHandler = 0;

class Depth {
public:
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& d_;
};
}  // namespace

bool passKeyToGameWindow(const Screens& screens, QKeyEvent* event) {
    vx::LessonWindow* game = screens.GameF;
    if (!game || insideGameHandler > 0) return false;
    Depth depth(insideGameHandler);
    QWidget* before = QApplication::focusWidget();
    if (game->FormKeyDown(event)) return true;
    QWidget* after = QApplication::focusWidget();
    // The game window sent the focus elsewhere (typing goes to the input
    // box): the key belongs there, so the character is not lost.
    if (!after || after == before) return false;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                   event->isAutoRepeat(), event->count());
    QCoreApplication::sendEvent(after, &copy);
    return true;
}

}  // namespace vx
