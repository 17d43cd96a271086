#pragma once
// The sign-in window: the student picks a class code and a name from the
// record file's students, or adds a new name, and the lesson starts.
#include <QWidget>
#include <functional>
#include <string>

#include "core/record_store.h"
#include "ui/records/after_sign_in.h"

namespace vx {
struct Screens;
struct Session;
}  // namespace vx

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// Designed name: TRecordF.
class SignInWindow : public QWidget {
    Q_OBJECT
public:
    // `session`: the run's records and settings, and where the window
    // registers. `afterSignIn` is what a finished sign-in does, given by
    // whoever opens the window.
    SignInWindow(vx::Session& session, vx::AfterSignIn afterSignIn, QWidget* parent = nullptr);
    ~SignInWindow() override;

    // Called by discovery once the record store holds the file's list.
    void FillSignInLists();
    void ListBox1Click();
    // OK, or a double click on a name.
    void SignInSelected();
    void OpenNewStudentForm();
    void BitBtn2Click();  // Cancel
    // The network wait for discovery's opens: the wait box while the latest
    // attempt failed, taken away again once one succeeded.
    void Timer1Timer();

    // The window and every control on it; enabling the window alone leaves
    // the controls as they are.
    void SetControlsEnabled(bool enabled);

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Started with a slot number: OK is pressed once, after the lists are
    // filled.
    void PressOkForArgument();
    vx::Session& session_;
    vx::AfterSignIn afterSignIn_;
    bool closed_ = false;
    bool autoSignIn_ = false;
};

namespace vx {

// Inserts the text into the list at its place in alphabetical order, letter
// case not counting; equal texts keep the order they came in.
void AddSorted(QListWidget* list, const QString& text);

// Holds the student of `slot` for this workstation. When another workstation
// has that student signed in, asks: Retry once that lesson has ended, Ignore
// to go on here without saving, or Cancel to choose again.
enum class Claim { Claimed, WithoutSaving, Cancelled };
Claim ClaimStudent(Session& session, int slot);

// What sign-in does once a student's record is loaded or created and the
// record file closed: the teacher's comment the load returned shown, a
// waiting import brought in, the sign-in counted, the lesson started.
// `afterSignIn` is the sign-in window's; held by value, since the window
// that asked may be gone once the teacher's comment was read.
void FinishSignIn(Session& session, bool newStudent, const std::string& comment, AfterSignIn afterSignIn);

}  // namespace vx
