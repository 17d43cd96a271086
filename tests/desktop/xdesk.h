#pragma once
// The test's side of an X display: the server (Xvfb on a display it picks
// itself), a window manager on it, and what a student's keyboard and eyes
// would meet there: keys through the X Test extension, and the windows'
// names, geometry, stacking, focus and pixels read from the server.
#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryFile>
#include <QStringList>
#include <memory>
#include <vector>

namespace desktest {

using WindowId = unsigned long;

// An Xvfb server and, unless `manager` is "none", a window manager on it
// (mutter with a session bus of its own; "matchbox" with the key bindings
// a school gives it, "matchbox-stock" with those it ships with). Everything
// started here ends with the object, each process by its own id.
class Desktop {
public:
    Desktop(const QString& manager, QSize screen);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Empty when everything is up; otherwise what failed.
    QString problem() const { return problem_; }
    QString display() const { return display_; }
    QSize screen() const { return screen_; }
    bool managed() const { return manager_ != "none"; }
    // Whether the manager maximises windows on request; matchbox instead
    // gives every main window the whole work area by itself.
    bool maximises() const { return managed() && !manager_.startsWith("matchbox"); }

    // The program's top-level windows, bottom to top as the server stacks
    // them (the manager's own list where one runs), each mapped or not.
    std::vector<WindowId> stacking();
    bool mapped(WindowId w);
    QString name(WindowId w);
    // Where the window's own area lies on the screen.
    QRect geometry(WindowId w);
    QStringList netState(WindowId w);
    WindowId active();   // the manager's active window, else the focus
    WindowId focused();  // the top-level window holding the focus
    // The mapped window of that name, 0 when there is none.
    WindowId byName(const QString& name);

    // Keys as a keyboard sends them: "Return", "alt+d", "shift+Tab".
    void key(const QString& combination);
    void type(const QString& text);

    // A digest of the pixels of `area` of the screen.
    QByteArray pixels(const QRect& area);

private:
    void startManager();
    QString problem_;
    QString display_;
    QSize screen_;
    QString manager_;
    QProcess server_;
    QProcess bus_;
    QProcess wm_;
    QTemporaryFile keys_;  // the manager's key bindings, where it takes a file
    void* x_ = nullptr;  // the Display
};

}  // namespace desktest
