/*
 * Checks what happens when the record file is locked by another holder: opening it waits, shows a
 * box with an Abort button, and ends when the lock is released or Abort is pressed. The open call
 * does not return during the wait but keeps handling events, so the tests inspect the box, release
 * the lock or click from timers started beforehand. The last test drives CheckNetworkWait
 * directly, which shows or removes the same box according to the error stored in the session.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <set>

#include "core/layout.h"
#include "core/record_file.h"
#include "platform/file_lock.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/records/network_wait_box.h"
#include "ui/records/signin_window.h"

namespace {

class NetWait : public ::testing::Test {
protected:
    // Writes a small record file, a header padded to 826 bytes followed by the counters, and
    // enters its path and record size in the session by hand, as no discovery runs here.
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        path = dirs.recordDir() + "UNIT1.TLN";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(layout::padded(layout::header("/p/"), 826) + layout::counter("2,2")));
        f.close();
        vxtest::session().settings.RecordDir = path.toStdString();
        vxtest::session().records.recordSize = 826;
    }
    void TearDown() override {
        vx::resetTerminating();
        vxtest::resetSession();
    }
    // Opens the file as a writer and so makes other opens wait. The hold lasts as long as the
    // result's file object lives; holder.file.reset() ends it.
    vx::OpenResult hold() { return vx::systemStorage().openShared(path.toStdString(), vx::FileAccess::Writer); }
    // Hidden top-level widgets are counted too, so 0 means that no box is left, not merely that
    // none can be seen.
    static int waitBoxes() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<NetworkWaitBox*>(w)) ++n;
        return n;
    }

    vxtest::TestDirs dirs;
    QString path;
};

TEST_F(NetWait, AFreeFileShowsNoBox) {
    auto f = vx::openRecordFile(vxtest::session());
    EXPECT_TRUE(f->isOpen());
    EXPECT_TRUE(vxtest::screens().NetWaitBox.isNull());
    EXPECT_EQ(waitBoxes(), 0);
}

TEST_F(NetWait, TheBoxComesUpWhileTheFileIsHeldAndGoesWhenItOpens) {
    vx::OpenResult holder = hold();
    ASSERT_EQ(holder.outcome, vx::OpenOutcome::Opened);
    QPointer<NetworkWaitBox> seen;
    bool shownWhileHeld = false;
    // Must be started before the open below, which returns only after this timer has released the
    // file.
    QTimer::singleShot(300, [&] {
        seen = vxtest::screens().NetWaitBox;
        // Everything is noted before the release, because the box goes away once the file can be
        // opened.
        shownWhileHeld = seen && seen->isVisible() && waitBoxes() == 1;
        holder.file.reset();
    });
    auto f = vx::openRecordFile(vxtest::session());
    ASSERT_TRUE(f->isOpen());
    EXPECT_TRUE(shownWhileHeld);
    EXPECT_TRUE(vxtest::screens().NetWaitBox.isNull());
    // The box the holder's release found was the one box, and it is gone.
    vx::waitWhile([&] { return !seen.isNull(); });
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(waitBoxes(), 0);
}

TEST_F(NetWait, TheBoxLooksAsDesigned) {
    vx::OpenResult holder = hold();
    // After the open returns, this pointer may refer to a destroyed widget, so it is only compared
    // with null there.
    NetworkWaitBox* box = nullptr;
    bool visible = false;
    QTimer::singleShot(250, [&] {
        box = vxtest::screens().NetWaitBox.data();
        if (box) {
            visible = box->isVisible();
            EXPECT_EQ(box->windowTitle(), "Waiting on network clearance");
            EXPECT_EQ(box->Label1->text(), "If this message does not clear");
            EXPECT_EQ(box->Label2->text(), "in a minute then press Abort.");
            EXPECT_EQ(box->BitBtn1->text(), "&Abort");
            EXPECT_EQ(box->size(), QSize(195, 71));
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
            EXPECT_LT(box->Label1->y(), box->Label2->y());
            EXPECT_LT(box->Label2->y(), box->BitBtn1->y());
        }
        // Outside the if, so that the open still ends when no box came up; the test then fails
        // instead of hanging.
        holder.file.reset();
    });
    vx::openRecordFile(vxtest::session());
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(visible);
}

TEST_F(NetWait, AbortEndsTheWaitWithoutAStudent) {
    vx::OpenResult holder = hold();
    // Signs a student in, so that there is a record a save could write. Abort has to switch saving
    // off again.
    vxtest::session().records.signIn(1, {});
    vxtest::session().records.studentCount = 2;
    QTimer::singleShot(250, [&] {
        ASSERT_FALSE(vxtest::screens().NetWaitBox.isNull());
        QTest::mouseClick(vxtest::screens().NetWaitBox->BitBtn1, Qt::LeftButton);
    });
    // Kept for the comparison at the end, which shows that neither the aborted open nor the calls
    // after it changed the file.
    const QByteArray before = vxtest::readFile(path);
    auto f = vx::openRecordFile(vxtest::session());
    EXPECT_FALSE(f->isOpen());
    EXPECT_TRUE(vx::terminating());
    EXPECT_FALSE(vxtest::session().records.saving());
    // Both calls get a file that is not open and must cope with it, as callers may go through
    // their usual save and close after an abort.
    vxtest::session().records.saveStudent(*f);
    CloseRecordFile(*f);
    EXPECT_EQ(vxtest::readFile(path), before);
}

// A sign-in that waits for seconds keeps one box, with the sign-in window
// disabled behind it: the window's one-second watch, which looks after
// discovery's opens, leaves a box the sign-in's own opening showed.
TEST_F(NetWait, ALongWaitAtSignInKeepsOneBoxOverADisabledWindow) {
    auto* signIn = new SignInWindow(vxtest::session(), {});
    signIn->show();
    vx::OpenResult holder = hold();
    ASSERT_EQ(holder.outcome, vx::OpenOutcome::Opened);
    std::set<NetworkWaitBox*> boxes;
    int samples = 0, enabledBehindBox = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        NetworkWaitBox* box = vxtest::screens().NetWaitBox.data();
        if (!box) return;
        ++samples;
        boxes.insert(box);
        // The window and its button are checked separately; either one being enabled while the box
        // is up counts as a failure.
        if (signIn->isEnabled() || signIn->BitBtn1->isEnabled()) ++enabledBehindBox;
    });
    sampler.start(50);
    // Long enough for the window's one-second watch to fire at least twice during the wait.
    QTimer::singleShot(2600, [&] { holder.file.reset(); });
    auto f = vx::openRecordFile(vxtest::session());
    sampler.stop();
    ASSERT_TRUE(f->isOpen());
    // At 50 ms a sample, 2600 ms allow about 52. Asking for more than 30 leaves room for a slow
    // machine and still proves that the box was up for most of the wait.
    EXPECT_GT(samples, 30);
    EXPECT_EQ(boxes.size(), 1u) << "the box was made again while the sign-in waited";
    EXPECT_EQ(enabledBehindBox, 0);
    EXPECT_TRUE(vxtest::screens().NetWaitBox.isNull());
    EXPECT_TRUE(signIn->isEnabled());
    EXPECT_TRUE(signIn->BitBtn1->isEnabled());
    signIn->setAttribute(Qt::WA_DeleteOnClose, false);
    delete signIn;
    vx::resetTerminating();
}

// A share mounted without lock support refuses every lock: the box says so
// at once, and Abort is the way out instead of a wait without end.
TEST_F(NetWait, AShareWithoutLocksIsNamedInTheBox) {
    // Every lock attempt fails with ENOSYS, so the wait arises without a holder and no release
    // could end it.
    vx::os::setLockFaultInjector([](bool) { return ENOSYS; });
    QString said;
    bool shown = false;
    QTimer::singleShot(300, [&] {
        NetworkWaitBox* box = vxtest::screens().NetWaitBox.data();
        ASSERT_NE(box, nullptr);
        shown = box->isVisible() && box->Label3->isVisible();
        said = box->Label3->text();
        // The box must be tall enough for the button to fit below the additional label.
        EXPECT_GE(box->height(), box->Label3->geometry().bottom() + box->BitBtn1->height());
        QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
    });
    auto f = vx::openRecordFile(vxtest::session());
    // Injector and lock kind apply to the whole process. Both are put back so that later tests
    // lock files normally.
    vx::os::setLockFaultInjector(nullptr);
    vx::os::setLockKind(vx::os::LockKind::Automatic);
    EXPECT_FALSE(f->isOpen());
    EXPECT_TRUE(vx::terminating());
    EXPECT_TRUE(shown);
    EXPECT_EQ(said, "The record file's share does not support file locks: " + QString::fromLocal8Bit(std::strerror(ENOSYS)));
}

TEST_F(NetWait, TheSignInWatchFollowsDiscoverysLatestOpen) {
    QWidget form;
    auto* button = new QPushButton("OK", &form);
    form.show();
    auto& st = vxtest::session();

    // The error is stored by hand and no file is opened: the function goes by this value alone,
    // showing the box for 11 here and removing it for 0 below.
    st.RecordOpenError = 11;
    vx::CheckNetworkWait(vxtest::session(), &form);
    QPointer<NetworkWaitBox> box = vxtest::screens().NetWaitBox;
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(form.isEnabled());
    EXPECT_FALSE(button->isEnabled());

    vx::CheckNetworkWait(vxtest::session(), &form);  // still failing: the same box
    EXPECT_EQ(vxtest::screens().NetWaitBox.data(), box.data());
    EXPECT_EQ(waitBoxes(), 1);

    st.RecordOpenError = 0;
    vx::CheckNetworkWait(vxtest::session(), &form);
    EXPECT_TRUE(vxtest::screens().NetWaitBox.isNull());
    // The form was disabled when the box came up, so removing the box has to enable it again, or
    // the user could not go on.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(button->isEnabled());
    vx::waitWhile([&] { return !box.isNull(); });
    EXPECT_TRUE(box.isNull());

    vx::CheckNetworkWait(vxtest::session(), &form);  // succeeded and no box: nothing
    EXPECT_TRUE(vxtest::screens().NetWaitBox.isNull());
    EXPECT_TRUE(form.isEnabled());
}

}  // namespace
