#pragma once
// Enter in the record windows. They are plain windows, not dialogs, so the
// toolkit gives Enter to no button by itself: here a focused button is
// pressed, and from anywhere else in the window the default button.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vx {

// True when the key was Enter and a button took it.
inline bool pressButtonOnEnter(QKeyEvent* event, QPushButton* defaultButton) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QPushButton* button = focused ? focused : defaultButton;
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace vx
