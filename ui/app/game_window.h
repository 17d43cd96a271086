#pragma once
// The game window: the program's main window. Every lesson screen is a child
// window of its MDI area; the toolbar above reaches Help, Exit, the two
// switches, Review and the topic text, and the status strip below names the
// sections still to come.
#include <QCursor>
#include <QString>
#include <optional>
#include <vector>

#include "ui/app/lesson_area.h"
#include "ui/screens/lesson_window.h"

class QKeyEvent;
class QLabel;
class QPixmap;
class QMdiArea;
class QToolButton;
class QWidget;

namespace vx {
class ReadAloud;
struct Session;
class WavePlayer;
}

class TGameF : public vx::LessonWindow {
    Q_OBJECT
public:
    // Runs the lessons of `session` and registers there as its game window.
    explicit TGameF(vx::Session& session, QWidget* parent = nullptr);
    ~TGameF() override;
    QMdiArea* mdiArea() const override { return mdi_; }

    // The window's client area: toolbar, child window area and status strip
    // together, as the layout rules count it (child windows themselves are
    // placed in the child window area below the toolbar).
    int clientWidth() const override;
    int clientHeight() const override;

    // The game window owns the lesson's keyboard commands; every lesson
    // window hands each key press here first. True when it was consumed.
    bool FormKeyDown(QKeyEvent* event) override;

    // Called by the sign-in once a student is signed in: prepares the window,
    // then loads the script, offers to resume and runs the lesson.
    void LessonStart();
    // The preparation alone (pictures, switches, maximising).
    void PrepareLesson();

    void HelpBClick();
    void TopicBClick();
    void ReviewBClick() override;
    void ExitBClick();
    void GraphicBClick();
    void SoundBClick();
    // Reads the window in front aloud, or stops (the Read aloud button, F6).
    void ReadBClick();

    // Both section labels show the same text; the lower one is its shadow.
    // While the screens are held the labels take it only as they show.
    void setSectionText(const QString& text) override;
    QString sectionText() const;
    // The reward picture (by resource name) and its message.
    void showReward(const QString& picture, const QString& message) override;
    QString rewardPicture() const { return rewardPicture_; }
    // The picture itself, scaled down when it is larger than its place.
    void setRewardPixmap(const QPixmap& picture);

    // Plays a wave file of the program directory by its name.
    void playSound(const QString& name) override;
    // Drag cursor 1, 2 or 3 of the list workspaces (the arrow before the
    // lesson starts).
    QCursor dragCursor(int n) const;
    void enableReview() override;
    void enableTopic() override;
    // Off screen, the window paints nothing and its area holds the lesson's
    // windows hidden.
    void holdScreens(bool hold) override;
    vx::WavePlayer* MediaPlayer1 = nullptr;

    // Toolbar, strip and their parts, in the order the window declares them.
    QWidget* Panel1 = nullptr;
    QToolButton* HelpB = nullptr;
    QToolButton* TopicB = nullptr;
    QToolButton* ReviewB = nullptr;
    QToolButton* ExitB = nullptr;
    QWidget* SectionP = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* SectionsL1 = nullptr;
    QLabel* SectionsL2 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* GraphicB = nullptr;
    QToolButton* SoundB = nullptr;
    // Not of the designed toolbar: shown only where the system can speak.
    QToolButton* ReadB = nullptr;
    vx::ReadAloud* readAloud() const { return readAloud_; }

signals:
    // Review pressed (or Alt+V): the lesson goes back to its review point.
    void reviewRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormResize();
    void FormClose();
    void setSwitchPicture(QToolButton* button, const QString& picture, const QString& hint);

    vx::Session& session_;
    vx::LessonArea* mdi_;
    vx::ReadAloud* readAloud_ = nullptr;
    std::optional<QString> heldSectionText_;
    bool resizeAttached_ = true;
    bool resizePending_ = false;
    bool closed_ = false;
    QString rewardPicture_;
    std::vector<QCursor> cursors_;
};

namespace vx {
struct Screens;
// Closes the program's game window, which ends the lesson as Exit does;
// false when there is none.
bool closeGameWindow(const Screens& screens);
}  // namespace vx
