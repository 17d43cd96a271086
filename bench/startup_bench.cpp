// Start-up: from process start to the painted title screen, against a
// standalone Qt Widgets program that shows a bare main window with an MDI area
// (and the same with one line of text), started the same way in the same run.
// The variants run in interleaved rounds, so a busy moment of the machine
// falls on all of them alike, and the medians are compared.
//
// On the offscreen platform a start ends when the program says its window is
// painted. On X (DISPLAY set, QT_QPA_PLATFORM=xcb) it ends when the window's
// pixels, read back from the X server, show it painted; the programs then run
// on until they are terminated, and the splash is timed on its own: its length
// as the splash measures it, and from its first painted pixels on the display
// to the title screen's.
//
// Everything the programs write (Game.ini, settings, caches) goes to a
// temporary folder that holds a copy of the course.
//
//   bench_startup [ROUNDS]     (default 11)
// With BENCH_OTHER_BUILD naming the bench folder of another build (an earlier
// version, say), its probe runs in the same rounds, for a fair before/after.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace {

struct Variant {
    QString key;    // short name in the table
    QString what;   // what it shows
    QString program;
    QStringList args;
    QString windowName;   // on X: the caption of the window that ends the start
    bool splash = false;  // on X: also time the splash window ("Talorin")
};

struct Sample {
    double ms = 0;        // start to painted window
    double splashMs = -1; // the splash's own length, as it reports it
    double splashSeenMs = -1;  // on X: from the splash's first painted pixels to the title's
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The X side: finds a program's viewable top-level window by its caption and
// tells whether its pixels show it painted. A window the server has not had
// painted shows the black of the root (Xvfb -br) through it; a painted window
// of these programs is mostly its own colours.
class Screen {
public:
    Screen() : display_(XOpenDisplay(nullptr)) {}
    ~Screen() {
        if (display_) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }

    bool windowPainted(const QByteArray& name) {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
        bool painted = false;
        for (unsigned int i = 0; i < count && !painted; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
            if (a.width < 16 || a.height < 16) continue;
            char* caption = nullptr;
            if (!XFetchName(display_, children[i], &caption) || !caption) continue;
            const bool match = QByteArray(caption).contains(name);
            XFree(caption);
            if (match) painted = mostlyNotBlack(children[i], a.width, a.height);
        }
        if (children) XFree(children);
        return painted;
    }

private:
    bool mostlyNotBlack(Window w, int width, int height) {
        int black = 0, all = 0;
        for (int row = 1; row <= 3; ++row) {
            XImage* image = XGetImage(display_, w, 0, height * row / 4, unsigned(width), 1, AllPlanes, ZPixmap);
            if (!image) return false;
            for (int x = 0; x < width; ++x, ++all)
                if ((XGetPixel(image, x, 0) & 0xFFFFFF) == 0) ++black;
            XDestroyImage(image);
        }
        return all > 0 && black * 2 < all;
    }

    Display* display_;
};

class Bench {
public:
    explicit Bench(bool onX) : onX_(onX) {
        env_ = QProcessEnvironment::systemEnvironment();
        if (!onX_) env_.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env_.insert(v, home_.path() + "/" + v);
    }
    QString home() const { return home_.path(); }

    std::optional<Sample> run(const Variant& v) {
        QProcess p;
        p.setProcessEnvironment(env_);
        QStringList args = v.args;
        if (onX_) args << "stay";
        QElapsedTimer clock;
        clock.start();
        p.start(v.program, args);
        Sample s;
        QByteArray out;
        bool ok = false;
        if (!onX_) {
            while (!out.contains("painted\n") && p.waitForReadyRead(30000)) out += p.readAllStandardOutput();
            ok = out.contains("painted\n");
            s.ms = double(clock.nsecsElapsed()) / 1e6;
            p.waitForFinished(30000);
        } else {
            double splashSeen = -1;
            while (clock.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
                if (v.splash && splashSeen < 0 && screen_.windowPainted("Talorin"))
                    splashSeen = double(clock.nsecsElapsed()) / 1e6;
                if (screen_.windowPainted(v.windowName.toUtf8())) {
                    ok = true;
                    s.ms = double(clock.nsecsElapsed()) / 1e6;
                    break;
                }
                usleep(200);
            }
            if (splashSeen >= 0) s.splashSeenMs = s.ms - splashSeen;
            p.waitForReadyRead(2000);
            out += p.readAllStandardOutput();
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
        out += p.readAllStandardOutput();
        const int at = out.indexOf("splash ");
        if (at >= 0) s.splashMs = out.mid(at + 7, out.indexOf('\n', at) - at - 7).toDouble();
        if (!ok) {
            // The program's own complaints, shown only when it failed.
            std::fputs(p.readAllStandardError().constData(), stderr);
            return std::nullopt;
        }
        return s;
    }

    bool screenOpen() const { return !onX_ || screen_.open(); }

private:
    bool onX_;
    QTemporaryDir home_;
    QProcessEnvironment env_;
    Screen screen_;
};

bool copyCourse(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (name == "Game.ini") continue;  // each run writes its own
        if (!QFile::copy(from + "/" + name, to + "/" + name)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    const bool onX = qEnvironmentVariable("QT_QPA_PLATFORM") == "xcb" && !qEnvironmentVariableIsEmpty("DISPLAY");
    Bench bench(onX);
    if (!bench.screenOpen()) {
        std::fprintf(stderr, "bench_startup: cannot open the X display\n");
        return 1;
    }
    const QString here = QCoreApplication::applicationDirPath();
    const QString course = bench.home() + "/program";
    QDir().mkpath(course);
    if (!copyCourse(QStringLiteral(VEXUM_PROGRAM_DIR), course)) {
        std::fprintf(stderr, "bench_startup: the course could not be copied\n");
        return 1;
    }
    std::vector<Variant> variants = {
        {"bare", "reference: main window with an MDI area", here + "/bench_reference", {"bare"}, "Reference"},
        {"label", "reference: the same with one label", here + "/bench_reference", {"label"}, "Reference"},
        {"title", "title screen, splash excluded", here + "/bench_startup_probe", {"title", course}, "Write a Paragraph"},
    };
    if (onX)
        variants.push_back({"splash", "title screen with the splash", here + "/bench_startup_probe",
                            {"splash", course}, "Write a Paragraph", true});
    const QString other = qEnvironmentVariable("BENCH_OTHER_BUILD");
    if (!other.isEmpty()) {
        variants.push_back({"other-title", "other build: title screen, splash excluded",
                            other + "/bench_startup_probe", {"title", course}, "Write a Paragraph"});
        if (onX)
            variants.push_back({"other-splash", "other build: title screen with the splash",
                                other + "/bench_startup_probe", {"splash", course}, "Write a Paragraph", true});
    }

    // One start of each first: the disk cache and the font cache warm up.
    for (const Variant& v : variants)
        if (!bench.run(v)) {
            std::fprintf(stderr, "bench_startup: %s did not paint its window\n", qPrintable(v.key));
            return 1;
        }
    std::map<QString, std::vector<double>> ms, splash, splashSeen;
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < variants.size(); ++i) {
            const Variant& v = variants[(i + size_t(r)) % variants.size()];
            const std::optional<Sample> s = bench.run(v);
            if (!s) {
                std::fprintf(stderr, "bench_startup: %s did not paint its window\n", qPrintable(v.key));
                return 1;
            }
            ms[v.key].push_back(s->ms);
            if (s->splashMs >= 0) splash[v.key].push_back(s->splashMs);
            if (s->splashSeenMs >= 0) splashSeen[v.key].push_back(s->splashSeenMs);
        }

    const char* platform = onX ? "xcb" : "offscreen";
    const double label = median(ms["label"]), bare = median(ms["bare"]);
    std::printf("%-10s %-44s %10s %10s %10s\n", "platform", "start to painted window", "median ms", "/ label", "/ bare");
    for (const Variant& v : variants) {
        const double m = median(ms[v.key]);
        std::printf("%-10s %-44s %10.1f %9.2fx %9.2fx\n", platform, qPrintable(v.what), m, m / label, m / bare);
    }
    for (const Variant& v : variants) {
        const char* whose = v.key.startsWith("other") ? "other build: " : "";
        if (!splash[v.key].empty())
            std::printf("%-10s %-44s %10.1f\n", platform, qPrintable(QString(whose) + "the splash's own length"),
                        median(splash[v.key]));
        if (!splashSeen[v.key].empty())
            std::printf("%-10s %-44s %10.1f\n", platform,
                        qPrintable(QString(whose) + "splash seen until the title"), median(splashSeen[v.key]));
    }
    std::printf("(%d interleaved rounds)\n", rounds);
    return 0;
}
