// The X Test plugin: the extension's key event behind the entry of
// x_test_keys.h, built as a module of its own so that the extension's
// libraries are mapped only by a process that types keys.
#include <QtGlobal>
#include <X11/extensions/XTest.h>

#include "platform/x_test_keys.h"

extern "C" Q_DECL_EXPORT int vexumFakeKey(Display* display, unsigned int keycode, int down) {
    return XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime) ? 1 : 0;
}
