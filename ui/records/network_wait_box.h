#pragma once
// The small stay-on-top box that tells the student the record file is held
// elsewhere (another workstation, or a network share that has gone away) and
// offers the only way out while the program waits for it.
#include <QWidget>
#include <memory>

#include "core/record_file.h"
#include "core/storage.h"

namespace vx {
class RecordStore;
struct Screens;
struct Session;
}  // namespace vx

class QLabel;
class QPushButton;

// Designed name: TWaitNet.
class NetworkWaitBox : public QWidget {
public:
    // `records`: whose saving Abort holds off.
    explicit NetworkWaitBox(vx::RecordStore& records);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;        // why the file cannot be had, when waiting will not help
    QPushButton* BitBtn1;  // "&Abort"

    // Says why the record file cannot be opened (a share without locks, a
    // file gone) below the two lines; the box grows to hold it.
    void ShowProblem(const QString& text);

    // Abort: nothing is saved while the program ends.
    void BitBtn1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    vx::RecordStore& records_;
};

namespace vx {

// How an opening of the record file waits with the wait box: shown at the
// first refused attempt (with why the file cannot be had, when waiting will
// not help), closed after the attempt that succeeds.
RecordWait recordFileWait(Session& session);
// Opens the session's record file for one action, waiting with the wait box
// while it is held elsewhere (RecordStore::open).
std::unique_ptr<TRecFile> openRecordFile(Session& session);

// The sign-in window's network watch, run by its one-second timer: shows the
// box (and disables the window) while discovery's latest open failed, and
// closes it (enabling the window again) once an open has succeeded. A box
// that a record file opening showed is that opening's: the watch leaves it.
void CheckNetworkWait(Session& session, QWidget* signInForm);
// Discovery's latest attempt: what the box says when the file is not simply
// in use.
void NoteRecordOpenAttempt(Screens& screens, const OpenResult& attempt);

// Enables or disables a window and every control on it.
void enableWindowAndControls(QWidget* window, bool enabled);

}  // namespace vx
