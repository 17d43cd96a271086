#include "platform/front_window.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace vx {

void showInFront(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

class ModalFocus : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->handle()) return false;
        const auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
        QWindow* blocked = nullptr;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && xcb_window_t(w->winId()) == focus->event) blocked = w;
        // The modal window's own popups and the windows it opened are not
        // blocked by it.
        for (QWindow* w = blocked; w; w = w->transientParent())
            if (w == modal) blocked = nullptr;
        if (blocked && (blocked->type() == Qt::Popup || blocked->type() == Qt::ToolTip)) blocked = nullptr;
        if (!blocked || !modal->isVisible()) return false;
        // A window blocked by the modal one has nothing to do with the
        // focus; the modal window takes it, from the server directly.
        if (kind == XCB_FOCUS_IN && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
            if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
                xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(modal->winId()),
                                    XCB_CURRENT_TIME);
                xcb_flush(x11->connection());
            }
        }
        return true;
    }
};

}  // namespace

void keepKeysOnModalWindows() {
    static ModalFocus filter;
    if (qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        qGuiApp->installNativeEventFilter(&filter);
}

}  // namespace vx
