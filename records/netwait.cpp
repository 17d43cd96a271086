/*
 * Puts up and takes down the box that stands while the record file cannot be opened. It is driven
 * from two sides: the hooks set by installRecordWindows, and CheckNetworkWait, which compares
 * RecordOpenError with whether a box is up. Both go through state().NetWaitBox, so a second box is
 * not opened over the first. Only CheckNetworkWait disables the sign-in window and enables it
 * again.
 */
#include "records/netwait.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "app/state.h"
#include "platform/text.h"
#include "platform/wait.h"
#include "records/recfile.h"

TWaitNet::TWaitNet()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Waiting on network clearance");
    setFixedSize(195, 71);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel("If this message does not clear", this);
    Label2 = new QLabel("in a minute then press Abort.", this);
    for (QLabel* l : {Label1, Label2}) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setGeometry(0, 4, 195, 16);
    Label2->setGeometry(0, 20, 195, 16);
    BitBtn1 = new QPushButton("&Abort", this);
    // (195 - 75) / 2 = 60 pixels on either side centre the button.
    BitBtn1->setGeometry((195 - 75) / 2, 41, 75, 25);
    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TWaitNet::BitBtn1Click() {
    // Set before the program starts to end, so that no student is current while it does.
    vx::state().CurrentStudent = -1;
    vx::terminateApplication();
}

// A close() called by the program is not spontaneous and goes through, which closeWaitBox and
// CheckNetworkWait rely on.
void TWaitNet::closeEvent(QCloseEvent* event) {
    // Abort is the box's only control; the window manager cannot close it.
    if (event->spontaneous()) event->ignore();
    else event->accept();
}

namespace vx {

namespace {

void showWaitBox() {
    auto& st = state();
    if (st.NetWaitBox) return;
    st.NetWaitBox = new TWaitNet;
    st.NetWaitBox->show();
}

void closeWaitBox() {
    auto& st = state();
    if (!st.NetWaitBox) return;
    st.NetWaitBox->close();
    processPendingEvents();
    st.NetWaitBox.clear();
}

}  // namespace

void installRecordWindows() {
    setRecordWaitHooks({showWaitBox, closeWaitBox});
    setRecordMessageHook([](const std::string& text, const std::string& caption) {
        QMessageBox box(QMessageBox::NoIcon, toQt(caption), toQt(text), QMessageBox::Ok);
        box.exec();
    });
}

void enableWindowAndControls(QWidget* window, bool enabled) {
    if (!window) return;
    window->setEnabled(enabled);
    // Each control is set by itself, so enabling the window also turns on controls that were off
    // beforehand.
    for (QWidget* child : window->findChildren<QWidget*>()) child->setEnabled(enabled);
}

void CheckNetworkWait(QWidget* signInForm) {
    auto& st = state();
    if (st.RecordOpenError != 0 && !st.NetWaitBox) {
        enableWindowAndControls(signInForm, false);
        showWaitBox();
    } else if (st.RecordOpenError == 0 && st.NetWaitBox) {
        st.NetWaitBox->close();
        // close() only schedules the deletion, so the pointer is cleared by hand; DiscoverRecords
        // waits for it to become null.
        st.NetWaitBox.clear();
        enableWindowAndControls(signInForm, true);
        processPendingEvents();
    }
}

}  // namespace vx
