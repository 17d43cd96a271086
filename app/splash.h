#pragma once
// The splash window shown while the program starts: the logo is revealed
// row by row, first rising from the bottom edge, then settling from the top.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class THelloSplashF;

// The animated surface.
class THelloImage : public QWidget {
public:
    explicit THelloImage(QWidget* parent);
    QImage surface;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class THelloSplashF : public QWidget {
    Q_OBJECT
public:
    static constexpr int LogoWidth = 240;
    static constexpr int LogoHeight = 180;

    // `logo` is the picture revealed; a null image takes the program's logo.
    explicit THelloSplashF(const QImage& logo = QImage(), QWidget* parent = nullptr);
    ~THelloSplashF() override;

    THelloImage* HelloImage1;  // the surface the animation draws into
    QImage HelloImage2;        // the logo: only the source of the rows copied

    // Runs the whole intro animation; returns when the logo stands complete.
    void FormUpdate();

    // Tests watch every frame: phase 1 or 2, the frame's number within its
    // phase (from 1) and the surface as it stands after the frame.
    using FrameObserver = std::function<void(int phase, int frame, const QImage& surface)>;
    void setFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void copyRow(int from, int to);
    void endFrame(int phase, int frame);

    std::array<int, LogoHeight> pos_{};
    FrameObserver observer_;
};

namespace vx {

// The start-up sequence's splash: created, shown, painted and animated to the
// end. The caller releases it once the game window and the title screen exist.
std::unique_ptr<THelloSplashF> showSplash();

// The program's logo picture on a white ground, 240 x 180.
QImage splashLogo();

}  // namespace vx
