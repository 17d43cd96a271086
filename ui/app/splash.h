#pragma once
// The splash window shown while the program starts: the logo is revealed
// row by row, first rising from the bottom edge, then settling from the top.
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class SplashWindow;

// The animated surface.
// Designed name: THelloImage.
class SplashPicture : public QWidget {
public:
    explicit SplashPicture(QWidget* parent);
    QImage surface;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Designed name: THelloSplashF.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int LogoWidth = 240;
    static constexpr int LogoHeight = 180;

    // `logo` is the picture revealed; a null image takes the program's logo.
    explicit SplashWindow(const QImage& logo = QImage(), QWidget* parent = nullptr);
    ~SplashWindow() override;

    SplashPicture* HelloImage1;  // the surface the animation draws into
    QImage HelloImage2;        // the logo: only the source of the rows copied

    // The animation's frames, and how long they take on any display: they
    // come at a steady pace, each painted unless the one before was painted
    // less than PaintIntervalNs ago.
    static constexpr int FrameCount = 2 * (LogoHeight - 1);
    static constexpr int LengthMs = 50;
    static constexpr qint64 PaintIntervalNs = 4000000;
    // The longest the animation waits for the window to reach the screen.
    static constexpr int OnScreenLimitMs = 1000;

    // Runs the whole intro animation once the window is on the screen;
    // returns when the logo stands complete.
    void FormUpdate();
    // How many times the last animation painted the surface.
    int paintCount() const { return paints_; }
    // The window is shown and the display has it on the screen.
    bool onScreen() const;

    // Tests watch every frame: phase 1 or 2, the frame's number within its
    // phase (from 1) and the surface as it stands after the frame.
    using FrameObserver = std::function<void(int phase, int frame, const QImage& surface)>;
    void setFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void copyRow(int from, int to);
    void spreadRows(int row, int place, int gap, bool wipe);
    void endFrame(int phase, int frame);
    void waitUntilOnScreen();

    std::array<int, LogoHeight> pos_{};
    FrameObserver observer_;
    QElapsedTimer clock_;  // from the first frame
    int framesDone_ = 0;
    int paints_ = 0;
    qint64 lastPaintNs_ = 0;
};

namespace vx {

// The start-up sequence's splash: created, shown, painted and animated to the
// end. The caller releases it once the game window and the title screen exist.
std::unique_ptr<SplashWindow> showSplash();

// The program's logo picture on a white ground, 240 x 180.
QImage splashLogo();

}  // namespace vx
