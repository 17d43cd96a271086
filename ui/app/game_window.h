#pragma once
// The game window: the program's main window. Every lesson screen is a child
// window of its MDI area; the toolbar above reaches Help, Exit, the two
// switches, Review and the topic text, and the status strip below names the
// sections still to come.
#include <QCursor>
#include <QMainWindow>
#include <QString>
#include <vector>

class QKeyEvent;
class QLabel;
class QPixmap;
class QMdiArea;
class QToolButton;
class QWidget;

namespace vx {
class ReadAloud;
class WavePlayer;
}

class TGameF : public QMainWindow {
    Q_OBJECT
public:
    explicit TGameF(QWidget* parent = nullptr);
    ~TGameF() override;
    QMdiArea* mdiArea() const { return mdi_; }

    // The window's client area: toolbar, child window area and status strip
    // together, as the layout rules count it (child windows themselves are
    // placed in the child window area below the toolbar).
    int clientWidth() const;
    int clientHeight() const;

    // The game window owns the lesson's keyboard commands; every lesson
    // window hands each key press here first. True when it was consumed.
    bool FormKeyDown(QKeyEvent* event);

    // Called by the sign-in once a student is signed in: prepares the window,
    // then loads the script, offers to resume and runs the lesson.
    void LessonStart();
    // The preparation alone (pictures, switches, maximising).
    void PrepareLesson();

    void HelpBClick();
    void TopicBClick();
    void ReviewBClick();
    void ExitBClick();
    void GraphicBClick();
    void SoundBClick();
    // Reads the window in front aloud, or stops (the Read aloud button, F6).
    void ReadBClick();

    // Both section labels show the same text; the lower one is its shadow.
    void setSectionText(const QString& text);
    QString sectionText() const;
    // The reward picture (by resource name) and its message.
    void showReward(const QString& picture, const QString& message);
    QString rewardPicture() const { return rewardPicture_; }
    // The picture itself, scaled down when it is larger than its place.
    void setRewardPixmap(const QPixmap& picture);

    // Plays a wave file of the program directory by its name.
    void playSound(const QString& name);
    // Drag cursor 1, 2 or 3 of the list workspaces (the arrow before the
    // lesson starts).
    QCursor dragCursor(int n) const;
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

    QMdiArea* mdi_;
    vx::ReadAloud* readAloud_ = nullptr;
    bool resizeAttached_ = true;
    bool resizePending_ = false;
    bool closed_ = false;
    QString rewardPicture_;
    std::vector<QCursor> cursors_;
};
