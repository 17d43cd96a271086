/*
 * Shows and takes away the box that stands on screen while the record file cannot be opened.
 * Attempts reach it in two ways: an opening reports through the callbacks of recordFileWait, and
 * discovery through NoteRecordOpenAttempt and CheckNetworkWait. Both end in showWaitBox and
 * closeWaitBox, which share the box pointer in Screens and one WaitBoxState. The failure text must
 * be stored in that state before the box is shown or refreshed, since sayProblem reads it from
 * there.
 */
#include "ui/records/network_wait_box.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "core/record_file.h"
#include "core/text.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/records/signin_window.h"

NetworkWaitBox::NetworkWaitBox(vx::RecordStore& records)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      records_(records) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Waiting on network clearance");
    setFixedSize(195, 71);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel("If this message does not clear", this);
    Label2 = new QLabel("in a minute then press Abort.", this);
    Label3 = new QLabel(this);
    for (QLabel* l : {Label1, Label2, Label3}) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setGeometry(0, 4, 195, 16);
    Label2->setGeometry(0, 20, 195, 16);
    Label3->setWordWrap(true);
    Label3->hide();
    BitBtn1 = new QPushButton("&Abort", this);
    BitBtn1->setGeometry((195 - 75) / 2, 41, 75, 25);
    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void NetworkWaitBox::ShowProblem(const QString& text) {
    // Repeated attempts can bring the same text; returning here spares the box a new layout and
    // move each time. Before the box is shown isVisible() is false, so the first text is laid out.
    if (Label3->text() == text && Label3->isVisible()) return;
    constexpr int Width = 360;
    Label3->setText(text);
    const int textHeight = Label3->heightForWidth(Width - 16);
    for (QLabel* l : {Label1, Label2}) l->setGeometry(0, l->y(), Width, 16);
    Label3->setGeometry(8, 40, Width - 16, textHeight);
    Label3->show();
    const QPoint centre = geometry().center();
    // With a text 32 high the box becomes 40 + 32 + 6 + 25 + 5 = 108 high, and the button starts
    // at 78, 6 below the text.
    setFixedSize(Width, 40 + textHeight + 6 + 25 + 5);
    BitBtn1->move((Width - BitBtn1->width()) / 2, height() - 25 - 5);
    move(centre - QPoint(width() / 2, height() / 2));
}

void NetworkWaitBox::BitBtn1Click() {
    records_.holdSaving();
    vx::terminateApplication();
}

// A close() made by the program, as in closeWaitBox, is not spontaneous and goes through;
// WA_DeleteOnClose then deletes the box.
void NetworkWaitBox::closeEvent(QCloseEvent* event) {
    // Abort is the box's only control; the window manager cannot close it.
    if (event->spontaneous()) event->ignore();
    else event->accept();
}

namespace vx {

namespace {

// Who showed the box decides who takes it away: an opening of the record
// file closes its own box once it gets in, the sign-in window's watch only
// the box it showed for discovery. Either way one wait keeps one box.
struct WaitBoxState {
    bool byWatch = false;
    QPointer<QWidget> disabled;  // the window the box disabled, enabled again when it goes
    std::string problem;         // why the latest attempt failed, when not simply in use
};

WaitBoxState& waitBox() {
    static WaitBoxState s;
    return s;
}

std::string problemOf(const OpenResult& attempt) {
    if (attempt.outcome != OpenOutcome::Failed) return std::string();
    if (attempt.locksUnsupported) return "The record file's share does not support file locks: " + attempt.error;
    return "The record file cannot be opened: " + attempt.error;
}

void sayProblem(Screens& screens) {
    if (screens.NetWaitBox && !waitBox().problem.empty()) screens.NetWaitBox->ShowProblem(toQt(waitBox().problem));
}

void showWaitBox(Session& session, QWidget* behind, bool byWatch) {
    Screens& screens = session.screens;
    if (screens.NetWaitBox) return;
    WaitBoxState& b = waitBox();
    b.byWatch = byWatch;
    b.disabled = nullptr;
    // A window that is already disabled is not remembered, so closing the box does not enable what
    // something else disabled.
    if (behind && behind->isEnabled()) {
        enableWindowAndControls(behind, false);
        b.disabled = behind;
    }
    screens.NetWaitBox = new NetworkWaitBox(session.records);
    sayProblem(screens);
    screens.NetWaitBox->show();
}

void closeWaitBox(Screens& screens) {
    if (!screens.NetWaitBox) return;
    WaitBoxState& b = waitBox();
    screens.NetWaitBox->close();
    // The close only schedules the deletion, so the pointer is cleared by hand; otherwise a new
    // wait could find the old box and show none.
    screens.NetWaitBox.clear();
    b.problem.clear();
    if (b.disabled) enableWindowAndControls(b.disabled, true);
    b.disabled = nullptr;
    // Last, so that handlers run from here find the box gone and the window enabled again.
    processPendingEvents();
}

void recordFileRefused(Session& session, const OpenResult& attempt) {
    waitBox().problem = problemOf(attempt);
    if (session.screens.NetWaitBox) sayProblem(session.screens);
    else showWaitBox(session, session.screens.SignInForm.data(), false);
}

}  // namespace

RecordWait recordFileWait(Session& session) {
    // Both callbacks keep a reference to the session, which must outlive the returned RecordWait.
    return {[&session](const OpenResult& attempt) { recordFileRefused(session, attempt); },
            [&session] { closeWaitBox(session.screens); }};
}

std::unique_ptr<TRecFile> openRecordFile(Session& session) {
    return session.records.open(vx::systemStorage(), session.settings.RecordDir, recordFileWait(session));
}

void enableWindowAndControls(QWidget* window, bool enabled) {
    if (!window) return;
    window->setEnabled(enabled);
    for (QWidget* child : window->findChildren<QWidget*>()) child->setEnabled(enabled);
}

// Made to be called again and again: an error of 5 with no box shows one, further calls with 5
// change nothing, and 0 closes the box only if byWatch is set.
void CheckNetworkWait(Session& session, QWidget* signInForm) {
    if (session.RecordOpenError != 0 && !session.screens.NetWaitBox) {
        showWaitBox(session, signInForm, true);
    } else if (session.RecordOpenError == 0 && session.screens.NetWaitBox && waitBox().byWatch) {
        closeWaitBox(session.screens);
    }
}

void NoteRecordOpenAttempt(Screens& screens, const OpenResult& attempt) {
    // Kept even when no box is up, so that one shown later by CheckNetworkWait starts with the
    // reason.
    waitBox().problem = problemOf(attempt);
    sayProblem(screens);
}

}  // namespace vx
