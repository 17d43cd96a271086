#include "platform/x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/plugins.h"
#include "platform/x_test_keys.h"

namespace vx {

unsigned long keysymForVirtualKey(int virtualKey) {
    if (virtualKey == VirtualKeyAlt) return XK_Alt_L;
    // A virtual-key code names a key, not a character: 'A' is the A key,
    // whose unshifted symbol is 'a'.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
    // Lower-case letters give the same symbols as upper-case ones: 'B' (66) and 'b' (98) both end
    // as XK_b.
    if (virtualKey >= 'a' && virtualKey <= 'z') return XK_a + (virtualKey - 'a');
    if (virtualKey == 13) return XK_Return;
    if (virtualKey == 9) return XK_Tab;
    if (virtualKey == 27) return XK_Escape;
    // Latin-1 key symbols are the characters themselves.
    if (virtualKey >= 32 && virtualKey <= 255) return static_cast<unsigned long>(virtualKey);
    return 0;
}

namespace {

// A window that vanished between two requests is an ordinary answer here,
// not a failure: swallow the error instead of letting Xlib end the program.
int lastXError = 0;
int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

// Records X errors for as long as it lives, then puts the previous handler back. Traps share
// lastXError, so they must not be nested: an inner one would reset what the outer one had
// recorded.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : display_(d) {
        // Errors of earlier requests go to the previous handler first and are not counted against
        // this trap.
        XSync(display_, False);
        lastXError = 0;
        previous_ = XSetErrorHandler(recordXError);
    }
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    bool failed() {
        // Requests are answered asynchronously; without this round trip an error could still be on
        // its way when the flag is read.
        XSync(display_, False);
        return lastXError != 0;
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

class X11Desktop : public DesktopWindows {
public:
    explicit X11Desktop(Display* d) : display_(d) {}
    ~X11Desktop() override { XCloseDisplay(display_); }

    WindowRef foreground() override {
        // A window manager that follows the desktop conventions names the
        // active window on the root; without one, the focus window is it.
        Window active = activeFromRoot();
        if (active != 0) return active;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        // PointerRoot means the focus follows the pointer and is not a window. A focus of None is
        // already 0.
        if (focus == PointerRoot) return 0;
        return focus;
    }

    std::optional<bool> exists(WindowRef window) override {
        if (window == 0) return false;
        ErrorTrap trap(display_);
        XWindowAttributes attributes;
        Status ok = XGetWindowAttributes(display_, static_cast<Window>(window), &attributes);
        if (trap.failed() || ok == 0) return false;
        return true;
    }

    // Only asks: true means that sending raised no X error, not that the window has closed or will
    // close.
    bool requestClose(WindowRef window) override {
        if (window == 0) return false;
        ErrorTrap trap(display_);
        Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
        Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(window);
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, static_cast<Window>(window), False, NoEventMask, &event);
        return !trap.failed();
    }

    bool key(int virtualKey, bool down) override {
        unsigned long sym = keysymForVirtualKey(virtualKey);
        if (sym == 0) return false;
        KeyCode code = XKeysymToKeycode(display_, sym);
        if (code == 0) return false;
        // Where the X Test plugin cannot be loaded no key can be typed, as
        // on a server without the extension: the hand-over says so.
        const auto fakeKey = reinterpret_cast<VexumFakeKey>(pluginEntry(QStringLiteral("vexum-xtest"), VEXUM_FAKE_KEY_ENTRY));
        return fakeKey && fakeKey(display_, code, down ? 1 : 0) != 0;
    }

    void flush() override { XSync(display_, False); }

private:
    Window activeFromRoot() {
        // True asks only for an existing atom, so None means that no client has ever named this
        // property on the server.
        Atom property = XInternAtom(display_, "_NET_ACTIVE_WINDOW", True);
        if (property == None) return 0;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window result = 0;
        ErrorTrap trap(display_);
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), property, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            // Xlib hands back format 32 items as longs, even where a long has 64 bits, so the data
            // can be read as a Window.
            if (type == XA_WINDOW && format == 32 && count == 1) result = *reinterpret_cast<Window*>(data);
            XFree(data);
        }
        return result;
    }

    Display* display_;
};

}  // namespace

std::unique_ptr<DesktopWindows> openX11Desktop() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    // Asked of the server by name, which needs no library of the extension's
    // own: that is loaded with the first key sent.
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XTEST", &opcode, &event, &error)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<X11Desktop>(display);
}

}  // namespace vx
