/*
 * Runs a private X server with one window manager or none on it, sends it key presses, and reads
 * back what the server knows of its windows and pixels. Construction brings up the server, then
 * the connection, then the manager, and leaves a text in `problem_` at the step that fails, so a
 * caller reads that before using the rest. The queries share the connection `x_` and build on
 * `stacking()`, whose bottom-to-top list serves both to find a window by caption and to map the
 * focus to a top-level window. A window that vanishes between two requests gives an empty or zero
 * answer.
 */
#include "xdesk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace desktest {
namespace {

Display* dpy(void* x) { return static_cast<Display*>(x); }

// Windows come and go between two requests; such an error is an answer here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Polls `done` every 50 ms for up to `ms`.
template <class F>
bool within(int ms, F done) {
    // The time is looked at after a failed try, so `done` runs at least once, even when `ms` is 0.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(50);
    }
    return true;
}

// Reads a property made of 32-bit items, at most 4096 of them. The result is empty when the window
// is gone, the property is unset or it has another type, so callers can't tell these apart.
std::vector<unsigned long> cardinals(Display* d, Window w, const char* property, Atom type) {
    std::vector<unsigned long> out;
    Atom atom = XInternAtom(d, property, True);
    if (atom == None) return out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom, 0, 4096, False, type, &actual, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, so the
            // data must not be read as 32-bit integers.
            auto* values = reinterpret_cast<unsigned long*>(data);
            out.assign(values, values + count);
        }
        XFree(data);
    }
    return out;
}

}  // namespace

Desktop::Desktop(const QString& manager, QSize screen) : screen_(screen), manager_(manager) {
    // -displayfd: the server picks a free display and names it when ready,
    // so parallel runs never meet on one display.
    server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                           QString("%1x%2x24").arg(screen.width()).arg(screen.height())});
    // The number can arrive in pieces, so reading goes on to the newline; "99\n" then becomes
    // display ":99". The wait fails when the server ends or stays silent for 30 s, which ends the
    // loop.
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(30000)) number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
        problem_ = "Xvfb did not start";
        return;
    }
    display_ = ":" + QString::fromLatin1(number);
    // Xlib's default handler ends the process on an error such as a request for a closed window.
    // The handler is process-wide, not tied to this connection.
    XSetErrorHandler(ignoreXError);
    x_ = XOpenDisplay(display_.toLatin1().constData());
    if (!x_) {
        problem_ = "cannot open " + display_;
        return;
    }
    if (managed()) startManager();
}

// Starts the manager with its own arguments and environment, then waits until it has really taken
// the display, since a started process may not yet manage windows.
void Desktop::startManager() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    QStringList arguments;
    QString program = manager_;
    if (manager_ == "mutter") {
        // mutter needs a session bus: a private one for this run.
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QByteArray address;
        while (!address.contains('\n') && bus_.waitForReadyRead(30000)) address += bus_.readAllStandardOutput();
        address = address.trimmed();
        if (address.isEmpty()) {
            problem_ = "dbus-daemon did not start";
            return;
        }
        // The address goes into the manager's environment alone; this process keeps its own.
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(address));
        arguments = {"--x11", "--replace"};
    } else if (manager_ == "metacity") {
        arguments = {"--replace"};
    } else if (manager_.startsWith("matchbox")) {
        // matchbox's stock key bindings grab Alt+N, Alt+P, Alt+C, Alt+D and
        // Alt+M on the root window: the server hands those keys to the
        // manager and no program ever sees them. "matchbox" runs it as a
        // school sets it up for the lesson, with window switching and
        // closing left on Alt+Tab and Alt+F4; "matchbox-stock" with the
        // bindings it ships with.
        program = "matchbox-window-manager";
        arguments = {"-use_titlebar", "yes"};
        if (manager_ == "matchbox") {
            keys_.setFileTemplate(QDir::tempPath() + "/desk-kbdconfig-XXXXXX");
            if (!keys_.open()) {
                problem_ = "cannot write matchbox's key bindings";
                return;
            }
            keys_.write("<alt>Tab=next\n<alt><shift>Tab=prev\n<alt>f4=close\nf11=fullscreen\n");
            // The manager reads the file by name, so the buffered text must be on disk before it
            // starts.
            keys_.flush();
            arguments << "-kbdconfig" << keys_.fileName();
        }
    }
    wm_.setProcessEnvironment(env);
    wm_.setProcessChannelMode(QProcess::MergedChannels);
    wm_.setStandardOutputFile(QProcess::nullDevice());
    wm_.start(program, arguments);
    if (!wm_.waitForStarted(30000)) {
        problem_ = manager_ + " did not start";
        return;
    }
    // A manager that follows the desktop conventions names itself on the
    // root window once it runs.
    Display* d = dpy(x_);
    // Until someone has created the property's atom, `cardinals` returns an empty list, which
    // counts here as not up yet.
    const bool up = within(60000, [&] {
        return !cardinals(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    });
    if (!up) problem_ = manager_ + " did not take the display";
}

// The connection closes first and the server stops last, because the manager is a client of that
// server. Each process gets 10 s to end politely before it is killed.
Desktop::~Desktop() {
    if (x_) XCloseDisplay(dpy(x_));
    for (QProcess* p : {&wm_, &bus_, &server_}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

// Lists windows from bottom to top, by the manager's own list or, without one, from the root's
// children, where those without a name are left out. Unmapped windows can be in it, so callers ask
// `mapped` too.
std::vector<WindowId> Desktop::stacking() {
    Display* d = dpy(x_);
    XSync(d, False);
    if (managed()) return cardinals(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    std::vector<WindowId> out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) && children) {
        for (unsigned int i = 0; i < count; ++i)
            if (!name(children[i]).isEmpty()) out.push_back(children[i]);
        XFree(children);
    }
    return out;
}

bool Desktop::mapped(WindowId w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy(x_), w, &a)) return false;
    return a.map_state == IsViewable;
}

// Prefers the UTF-8 name and falls back to the older Latin-1 one; empty when the window has
// neither or is gone.
QString Desktop::name(WindowId w) {
    Display* d = dpy(x_);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString result;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &actual, &format, &count, &after, &data) == Success &&
        data) {
        result = QString::fromUtf8(reinterpret_cast<char*>(data), int(count));
        XFree(data);
    }
    if (result.isEmpty()) {
        char* plain = nullptr;
        if (XFetchName(d, w, &plain) && plain) {
            result = QString::fromLatin1(plain);
            XFree(plain);
        }
    }
    return result;
}

QRect Desktop::geometry(WindowId w) {
    Display* d = dpy(x_);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return {};
    int x = 0, y = 0;
    Window child = 0;
    // A manager may put the window inside a frame, and the attributes' position is then relative
    // to that frame. Translating the window's own corner gives screen coordinates: a window at
    // 0,24 in a frame at 100,50 comes out at 100,74, title bar excluded.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

QStringList Desktop::netState(WindowId w) {
    Display* d = dpy(x_);
    QStringList out;
    for (unsigned long atom : cardinals(d, w, "_NET_WM_STATE", XA_ATOM)) {
        char* text = XGetAtomName(d, Atom(atom));
        if (text) {
            out << QString::fromLatin1(text);
            XFree(text);
        }
    }
    return out;
}

// The manager's view of the active window can differ for a while from the server's keyboard focus,
// so a managed desktop reports the two separately.
WindowId Desktop::active() {
    Display* d = dpy(x_);
    if (managed()) {
        auto a = cardinals(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return a.empty() ? 0 : a.front();
    }
    return focused();
}

WindowId Desktop::focused() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy(x_), &focus, &revert);
    // These two values are special markers and not windows, so there is no tree to climb.
    if (focus == PointerRoot || focus == None) return 0;
    // The focus may sit on a window inside a top-level one.
    for (WindowId top : stacking()) {
        // Climbs from the focused window through its parents until it meets the listed one or the
        // root. If no listed window is an ancestor, the raw focus window is returned.
        Window w = focus;
        while (w && w != DefaultRootWindow(dpy(x_))) {
            if (w == top) return top;
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(dpy(x_), w, &root, &parent, &children, &count)) break;
            // The list is not used here, but Xlib allocates it on every call.
            if (children) XFree(children);
            w = parent;
        }
    }
    return focus;
}

// Searches from the top down, so of several mapped windows with one caption the frontmost is
// returned; 0 means none.
WindowId Desktop::byName(const QString& wanted) {
    const auto all = stacking();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (mapped(*it) && name(*it) == wanted) return *it;
    return 0;
}

// Takes names joined by "+", the last being the key and the others held round it: "alt+n" presses
// Alt, presses and releases N, then releases Alt. The key is an X key symbol name such as
// "Return".
void Desktop::key(const QString& combination) {
    Display* d = dpy(x_);
    QStringList parts = combination.split('+');
    const QString last = parts.takeLast();
    std::vector<KeyCode> held;
    for (const QString& m : parts) {
        KeySym sym = m == "alt" ? XK_Alt_L : m == "shift" ? XK_Shift_L : m == "ctrl" ? XK_Control_L : NoSymbol;
        held.push_back(XKeysymToKeycode(d, sym));
    }
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(last.toLatin1().constData()));
    for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(d, *it, False, CurrentTime);
    // Returns once the server has handled the events; the program may still be working on them, so
    // callers wait for the effect.
    XSync(d, False);
}

void Desktop::type(const QString& text) {
    Display* d = dpy(x_);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (QChar ch : text) {
        // Latin-1 key symbols are the characters themselves.
        const KeySym sym = ch == ' ' ? XK_space : KeySym(ch.unicode());
        const KeyCode code = XKeysymToKeycode(d, sym);
        // A character with no key on the server's layout is left out of the typed text.
        if (code == 0) continue;
        // A key's first symbol is the one it gives without Shift. For "Mia" the M key's is "m", so
        // Shift is held for that letter, and not for "i" and "a".
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XSync(d, False);
}

// Returns a digest of what the screen shows in `area`, including other windows lying over it, so
// two pictures can be compared by 16 bytes.
QByteArray Desktop::pixels(const QRect& area) {
    Display* d = dpy(x_);
    // The server refuses an image that reaches outside the root window, so the area is cut to the
    // screen first; one wholly outside gives an empty result.
    const QRect r = area.intersected(QRect(QPoint(0, 0), screen_));
    if (r.isEmpty()) return {};
    XImage* image = XGetImage(d, DefaultRootWindow(d), r.x(), r.y(), unsigned(r.width()), unsigned(r.height()),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArrayView(image->data, qsizetype(image->bytes_per_line) * image->height));
    // This frees the pixel data as well, so the hash must have taken it in before.
    XDestroyImage(image);
    return hash.result();
}

}  // namespace desktest
