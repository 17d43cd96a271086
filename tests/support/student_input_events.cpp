// The student's input as plain Qt events, sent the way the window system's
// would arrive: no test library is involved. A click is a press and a
// release at one point; a key is a press and a release, with the modifier
// keys pressed before it and released after. The events carry what Qt
// Test's carry (key, text, modifiers), so a lesson played with either goes
// the same way.
//
// An event the window system delivers is "spontaneous", and for a mouse
// press QApplication then moves the focus by the widgets' focus policies; an
// event sent from inside the program is not, so that is done here, as Qt
// does it. A key press that is not spontaneous is offered to the shortcuts by
// QApplication itself before the widget sees it, as a real one is.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <iterator>

#include "support/student_input.h"

namespace vxtest {

namespace {

// A widget takes the focus of a click when it and its focus proxy accept it.
bool takesClickFocus(QWidget* widget) {
    QWidget* proxy = widget;
    while (proxy->focusProxy()) proxy = proxy->focusProxy();
    return (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
           (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

// The focus a click gives: the first widget from the one clicked up to its
// window that takes it, unless the way up passes a widget that already has
// the focus (a click on a child of the focused widget leaves it there).
void giveClickFocus(QWidget* widget, QPoint at) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(at) && takesClickFocus(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow()) return;
        QWidget* focused = w->focusProxy() ? w->focusProxy() : w;
        if (focused->hasFocus()) return;
        at += w->pos();
    }
}

// The student's input goes to the window it looks at: as the window system
// does on a click, the widget's window becomes the active one first (at
// once, as the window system's answer to the request would make it).
void activate(QWidget* widget) {
    QWidget* window = widget->window();
    if (QApplication::activeWindow() == window) return;
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

// The modifier keys in the order they go down (and, reversed, come up).
constexpr struct {
    Qt::KeyboardModifier modifier;
    Qt::Key key;
} Modifiers[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                 {Qt::ControlModifier, Qt::Key_Control},
                 {Qt::AltModifier, Qt::Key_Alt},
                 {Qt::MetaModifier, Qt::Key_Meta}};

// A key pressed and released with `modifiers` held; each modifier key goes
// down with the modifiers pressed before it, and up with those still held.
void strike(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QPointer<QWidget> target(widget);
    Qt::KeyboardModifiers held;
    for (const auto& m : Modifiers) {
        if (!(modifiers & m.modifier)) continue;
        sendKey(widget, QEvent::KeyPress, m.key, held, QString());
        if (!target) return;
        held |= m.modifier;
    }
    sendKey(widget, QEvent::KeyPress, key, modifiers, text);
    // A key may close the widget it was typed into (Return on a box).
    if (!target) return;
    sendKey(widget, QEvent::KeyRelease, key, modifiers, text);
    for (auto m = std::rbegin(Modifiers); m != std::rend(Modifiers); ++m) {
        if (!(modifiers & m->modifier)) continue;
        if (!target) return;
        sendKey(widget, QEvent::KeyRelease, m->key, held, QString());
        held &= ~m->modifier;
    }
}

// The text a key types on its own: the character keys their lower-case
// character, the control keys their control character, the rest none.
QString keyText(Qt::Key key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default:
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(key).toLower());
        return QString();
    }
}

// The key that types `c`: Qt's key codes for characters are their
// upper-case code points; the control characters have keys of their own.
int keyOf(char32_t c) {
    switch (c) {
    case '\r':
    case '\n': return Qt::Key_Return;
    case '\t': return Qt::Key_Tab;
    case '\b': return Qt::Key_Backspace;
    case 0x1b: return Qt::Key_Escape;
    default: return int(QChar::toUpper(c));
    }
}

}  // namespace

void clickAt(QWidget* widget, QPoint at) {
    if (at.isNull()) at = widget->rect().center();
    QPointer<QWidget> target(widget);
    activate(widget);
    // The focus moves as the press arrives, before the widget sees it (on
    // the desktop platforms; touch platforms move it on the release).
    giveClickFocus(widget, at);
    if (!target) return;
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (!target) return;
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    activate(widget);
    strike(widget, key, modifiers, keyText(key));
}

void typeText(QWidget* widget, const QString& text) {
    QPointer<QWidget> target(widget);
    activate(widget);
    for (char32_t c : text.toUcs4()) {
        if (!target) return;
        strike(widget, keyOf(c), Qt::NoModifier, QString::fromUcs4(&c, 1));
    }
}

}  // namespace vxtest
