#pragma once
// The moment a start-up probe counts as done: the first paint of its window
// has been drawn and handed to the display. Both the program's probe and the
// standalone reference use this one test, so neither is timed differently.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace bench {

// Calls `done` once, after the first paint of a window of class `className`
// (the window or any widget in it: a window paints in one pass and flushes
// once) has been flushed to the display.
inline void whenFirstPainted(const char* className, std::function<void()> done) {
    class Watch : public QObject {
    public:
        Watch(const char* c, std::function<void()> d) : className_(c), done_(std::move(d)) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (!fired_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window()->inherits(className_)) {
                fired_ = true;
                // The paint event comes before the flush of the same pass;
                // a zero timer runs once that pass is over.
                QTimer::singleShot(0, done_);
            }
            return false;
        }

    private:
        const char* className_;
        std::function<void()> done_;
        bool fired_ = false;
    };
    QCoreApplication::instance()->installEventFilter(new Watch(className, std::move(done)));
}

}  // namespace bench
