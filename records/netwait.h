#pragma once
// The small stay-on-top box that tells the student the record file is held
// elsewhere (another workstation, or a network share that has gone away) and
// offers the only way out while the program waits for it.
#include <QWidget>

class QLabel;
class QPushButton;

class TWaitNet : public QWidget {
public:
    TWaitNet();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1;  // "&Abort"

    // Abort: nothing is saved while the program ends.
    void BitBtn1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};

namespace vx {

// Lets OpenRecordFile show the wait box at its first refused attempt and
// close it after the attempt that succeeds, and shows the record file's
// own messages ("Can't locate field") as message boxes. Call once at start.
void installRecordWindows();

// The sign-in window's network watch, run by its one-second timer: shows the
// box (and disables the window) while discovery's latest open failed, and
// closes it (enabling the window again) once an open has succeeded.
void CheckNetworkWait(QWidget* signInForm);

// Enables or disables a window and every control on it.
void enableWindowAndControls(QWidget* window, bool enabled);

}  // namespace vx
