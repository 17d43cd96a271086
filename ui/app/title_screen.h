#pragma once
// The title screen: the two title lines of the installed course, the short
// intro animation when the second line names the program, and Start, which
// leads to the sign-in (or first to the record location dialog).
#include <QDate>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/course_file.h"

class QFrame;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTimer;

namespace vx {
struct Session;
}

// Designed name: TMainF.
class TitleWindow : public QWidget {
    Q_OBJECT
public:
    // A Title file that cannot be read goes to `reportFileError`.
    // Reads the course's Title file into `session`, where it registers as
    // the title screen.
    TitleWindow(vx::Session& session, vx::FileErrorReporter reportFileError, QWidget* parent = nullptr);
    ~TitleWindow() override;

    void IntroTimerTimer();
    void PressSpaceBClick();
    void Import1Click();

    // The components, in the order the screen declares them.
    QFrame* LogoP = nullptr;
    QLabel* Title1 = nullptr;
    QLabel* Title2 = nullptr;
    QPushButton* PressSpaceB = nullptr;
    QTimer* IntroTimer = nullptr;
    QLabel* Image1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Import1 = nullptr;
    QLabel* NoticeL = nullptr;

    // Animation state.
    int Mid = 0;
    int X = 0;
    int StartX = 0;
    int Target = 0;
    int Delay = 0;
    int Title2Left = 0;
    int Title1Left = 0;
    int Step = 0;

signals:
    // Import chosen from the menu; the screen hides itself until the import
    // window closes.
    void importRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vx::Session& session_;
    vx::FileErrorReporter reportFileError_;
    void FormCreate();
    void FitTitleFont();
    void SetUpAnimation();
    void FormClose();
    bool closed_ = false;
};

namespace vx {

// Creates the title screen as the session's MainF; it shows itself and reads
// the Title file as it is created; a Title file that cannot be read goes to
// `reportFileError` (the program's file error report).
TitleWindow* CreateTitleScreen(Session& session, FileErrorReporter reportFileError);

// The year the notice shows: a program file dated in November or December
// belongs to the following year's edition.
int NoticeYear(const QDate& programFileDate);
// The notice caption: the year stands in the four characters from the 13th.
QString NoticeCaption(const QDate& programFileDate);

// The number of animation steps in which the second title line reaches the
// first: each arrival of the picture pulls its goal back by a quarter.
int IntroStepCount(int mid, int width2, int title1Left);

// The pixel size of the title lines in `font`: one below the first size from
// 8 up at which `text` no longer keeps clear of the panel's sides by that size
// and 8 pixels more, then smaller until two and a half lines fit the panel's
// height (1 at least).
int FitTitlePixelSize(QFont font, const QString& text, int panelWidth, int panelHeight);


}  // namespace vx
