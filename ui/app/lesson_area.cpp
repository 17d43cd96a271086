#include "ui/app/lesson_area.h"

#include <QChildEvent>
#include <QMdiSubWindow>
#include <QStyle>

namespace vx {

LessonArea::LessonArea(QWidget* parent) : QMdiArea(parent) {}

void LessonArea::holdScreens(bool hold) {
    if (hold == held_) return;
    held_ = hold;
    viewport()->setVisible(!hold);
}

bool LessonArea::eventFilter(QObject* object, QEvent* event) {
    // The area arranges its minimised windows on the window's own state
    // signal, sent once the state has changed; connected here, after the
    // area's own connection, the row is kept when the area has done its part.
    if (event->type() == QEvent::WindowStateChange)
        if (auto* window = qobject_cast<QMdiSubWindow*>(object); window && window->mdiArea() == this)
            connect(window, &QMdiSubWindow::windowStateChanged, this, &LessonArea::windowStateChanged,
                    Qt::UniqueConnection);
    return QMdiArea::eventFilter(object, event);
}

bool LessonArea::viewportEvent(QEvent* event) {
    const bool handled = QMdiArea::viewportEvent(event);
    // The area takes a removed window out of its lists here, then lines up
    // the minimised ones that are left.
    if (held_ && event->type() == QEvent::ChildRemoved) arrangeMinimised();
    return handled;
}

bool LessonArea::event(QEvent* event) {
    const bool handled = QMdiArea::event(event);
    // On screen the area lines the row up again when its viewport takes the
    // new size; a hidden viewport hears of its new size only once shown.
    if (held_ && event->type() == QEvent::Resize) arrangeMinimised();
    return handled;
}

void LessonArea::windowStateChanged(Qt::WindowStates before, Qt::WindowStates now) {
    if (!held_) return;
    const bool minimised = !(before & Qt::WindowMinimized) && (now & Qt::WindowMinimized);
    const bool restored = (before & Qt::WindowMinimized) && !(now & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (minimised || restored) arrangeMinimised();
}

// As the area does it on screen: the minimised windows in the area's window
// order, left to right along the bottom, further rows above, each row as
// many as fit the width of the first.
void LessonArea::arrangeMinimised() {
    QList<QMdiSubWindow*> row;
    for (QMdiSubWindow* window : subWindowList(activationOrder()))
        if (!window->isHidden() && window->isMinimized() && !window->isShaded() &&
            !(window->windowFlags() & Qt::FramelessWindowHint))
            row << window;
    if (row.isEmpty()) return;
    const QRect domain = viewport()->rect();
    const int width = row.first()->width();
    const int height = row.first()->height();
    const int columns = qMax(domain.width() / qMax(width, 1), 1);
    for (int i = 0; i < row.size(); ++i) {
        QMdiSubWindow* window = row.at(i);
        const QRect place(i % columns * width, domain.height() - height - i / columns * height, window->width(),
                          window->height());
        window->setGeometry(QStyle::visualRect(window->layoutDirection(), domain, place));
    }
}

}  // namespace vx
