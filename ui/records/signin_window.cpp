/*
 * Takes a student from a pick in two lists to a running lesson. FillSignInLists fills the class
 * list and ListBox1Click derives the name list from it. SignInSelected turns a start argument or
 * the chosen name into a slot, has ClaimStudent hold that slot, loads the record while the record
 * file is open, and calls FinishSignIn once it is closed. The claim and the read-only mark live in
 * the session's record store, so they outlast the calls here. Cancelling or closing the window
 * ends the whole program.
 */
#include "ui/records/signin_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/error.h"
#include "core/record_file.h"
#include "core/text.h"
#include "platform/front_window.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/records/enter_key.h"
#include "ui/records/network_wait_box.h"
#include "ui/records/new_student_dialog.h"
#include "ui/records/teacher_comment_window.h"

namespace vx {
namespace {
// Text the way the first command-line argument must read as a slot number.
int slotArgument(const std::string& text) {
    // The whole text has to be a number: "12" gives 12, while "12a" or an empty text throws
    // instead of passing as slot 0. The range is left to the caller, so "-1" comes back as -1.
    bool ok = false;
    const int value = QString::fromLocal8Bit(text.c_str()).toInt(&ok, 10);
    if (!ok) throw VxError("'" + text + "' is not a valid integer value");
    return value;
}
}  // namespace

void AddSorted(QListWidget* list, const QString& text) {
    // The search runs from the end and stops at the first entry that is not greater. Adding
    // "baker" to "Adams", "Cole" goes from row 2 to row 1 and stops there, since "Adams" sorts
    // before it.
    int row = list->count();
    while (row > 0 && QString::compare(list->item(row - 1)->text(), text, Qt::CaseInsensitive) > 0) --row;
    list->insertItem(row, text);
}

Claim ClaimStudent(Session& st, int slot) {
    RecordStore& records = st.records;
    // What an earlier attempt left is cleared first: a student chosen after an Ignore is not
    // treated as read-only, and the claim on a previous choice is given up before another slot is
    // asked for.
    records.readOnlyLesson = false;
    records.studentClaim.reset();
    for (;;) {
        ByteLockResult r = vx::systemStorage().lockByte(StudentLockPath(st.settings.RecordDir), slot);
        // Where no lock can be had (a read-only folder, a share without
        // locks) nothing can be told, and sign-in goes on as it always did.
        if (r.outcome != ByteLockOutcome::HeldElsewhere) {
            // The lock moves into the record store because the claim has to last beyond this call;
            // left in the local result it would end with it.
            records.studentClaim = std::move(r.lock);
            return Claim::Claimed;
        }
        // A slot past the end of the list gives an empty name instead of reading beyond it.
        const std::string name =
            slot < int(records.students.size()) ? std::string(records.students[slot].name()) : std::string();
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Signed in elsewhere"),
                        toQt(name) + QStringLiteral(" is signed in on another computer.\n\nPress Retry once "
                                                    "the lesson there has ended. Ignore goes on here without "
                                                    "saving: nothing done here is kept."),
                        QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel);
        const int answer = box.exec();
        // The box may have come back because the program is ending, so its answer counts only
        // after this test.
        if (terminating()) return Claim::Cancelled;
        if (answer == QMessageBox::Retry) continue;
        if (answer == QMessageBox::Ignore) {
            // No lock is held on this path; this mark alone tells the rest of the run that the
            // lesson is not to be saved.
            records.readOnlyLesson = true;
            return Claim::WithoutSaving;
        }
        return Claim::Cancelled;
    }
}

void FinishSignIn(Session& st, bool newStudent, const std::string& comment, AfterSignIn afterSignIn) {
    // The record file is closed by now, so a student reading the teacher's
    // comment keeps no other workstation (nor this one's own save) waiting.
    // Leaving the program while it shows writes nothing: the comment stays
    // for the next sign-in and the saved work is not touched.
    if (!comment.empty()) {
        st.records.holdSaving();
        ShowTeacherComment(st.screens, comment);
        // Returning here leaves the hold on saving in place, which is what keeps the exit from
        // writing.
        if (terminating()) return;
        st.records.allowSaving();
    }
    // A paragraph waiting to be imported: the import asks the student and
    // resets the record itself when it goes ahead.
    if (afterSignIn.bringInImport && !afterSignIn.bringInImport(newStudent)) return;
    // Counted after the import, which may reset the record and would take the new count with it.
    // An import that returns false ends the sign-in above: no round is counted and no lesson
    // starts.
    ++st.records.record().rounds;
    if (afterSignIn.startLesson) afterSignIn.startLesson();
}

}  // namespace vx

SignInWindow::SignInWindow(vx::Session& session, vx::AfterSignIn afterSignIn, QWidget* parent)
    : QWidget(parent), session_(session), afterSignIn_(std::move(afterSignIn)) {
    // Registered so that code holding only the screens, such as ShowTeacherComment, can disable
    // and enable this window.
    session_.screens.SignInForm = this;
    // Every record file access of the run starts from here: the wait box
    // comes in with this window.
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain window, not a dialog: it stays open behind the lesson, and a
    // dialog without a parent is kept above every window of the program.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Record keeping"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    setFont(f);
    setFixedSize(632, 452);

    Label1 = new QLabel(QStringLiteral("Select your CLASS, then your NAME, and click OK."), this);
    Label1->setGeometry(24, 16, 590, 22);
    Label4 = new QLabel(QStringLiteral("Click 'New Student' to add your name to the list."), this);
    Label4->setGeometry(24, 42, 590, 22);
    Label2 = new QLabel(QStringLiteral("&Class codes:"), this);
    Label2->setGeometry(24, 78, 180, 20);
    Label3 = new QLabel(QStringLiteral("&Students:"), this);
    Label3->setGeometry(214, 78, 260, 20);

    QPalette listPal;
    QFont listFont = font();
    listFont.setBold(false);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(24, 100, 176, 330);
    ListBox1->setFont(listFont);
    ListBox1->setPalette(listPal);
    // A single entry stands in the list until FillSignInLists replaces it with the record file's
    // class codes.
    ListBox1->addItem(QString::fromLatin1(vx::NoClass));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setGeometry(214, 100, 270, 330);
    ListBox2->setFont(listFont);
    ListBox2->setPalette(listPal);
    // The buddies make the labels' underlined letters work: Alt+C moves the focus to the classes,
    // Alt+S to the names.
    Label2->setBuddy(ListBox1);
    Label3->setBuddy(ListBox2);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setGeometry(494, 100, 122, 36);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("C&ancel"), this);
    BitBtn2->setGeometry(494, 246, 122, 36);
    BitBtn3 = new QPushButton(QStringLiteral("&New Student"), this);
    BitBtn3->setGeometry(494, 394, 122, 36);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) b->setPalette(QPalette());

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &SignInWindow::ListBox1Click);
    // Key presses go to the list that has the focus, not to this window, so the first arrow press
    // can only be caught by a filter.
    ListBox2->installEventFilter(this);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] { SignInSelected(); });
    connect(BitBtn1, &QPushButton::clicked, this, &SignInWindow::SignInSelected);
    connect(BitBtn2, &QPushButton::clicked, this, &SignInWindow::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &SignInWindow::OpenNewStudentForm);
    // A window shortcut works whichever control has the focus. It goes through the button's click,
    // which does nothing while the button is disabled, so Escape is dead as long as the controls
    // are.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, BitBtn2, &QPushButton::click);
    addAction(escape);


    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &SignInWindow::Timer1Timer);
    Timer1->start();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Centred on the area the taskbar leaves free. For 1920 by 1040 at the origin the centre
        // is (959, 519), and taking off half the window, 316 and 226, puts the corner at (643,
        // 293).
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    // Started for one student: OK is pressed once discovery has filled the
    // lists. Posted now, it would run inside discovery's wait for a busy
    // record file, before the students are read, and find no name.
    autoSignIn_ = !session_.settings.Arguments.empty();
}

void SignInWindow::PressOkForArgument() {
    if (!autoSignIn_) return;
    // Cleared before the click is posted, so filling the lists again does not press OK a second
    // time.
    autoSignIn_ = false;
    const QPoint c = BitBtn1->rect().center();
    // Both halves are needed, since a release without a press gives no click. Being posted, they
    // arrive from the event loop after the caller has gone on, and the button must be enabled by
    // then.
    QCoreApplication::postEvent(BitBtn1, new QMouseEvent(QEvent::MouseButtonPress, c, BitBtn1->mapToGlobal(c),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(BitBtn1, new QMouseEvent(QEvent::MouseButtonRelease, c, BitBtn1->mapToGlobal(c),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

SignInWindow::~SignInWindow() = default;

void SignInWindow::SetControlsEnabled(bool enabled) { vx::enableWindowAndControls(this, enabled); }

void SignInWindow::Timer1Timer() { vx::CheckNetworkWait(session_, this); }

void SignInWindow::FillSignInLists() {
    const vx::Session& st = session_;
    {
        // Clearing the list and setting its current item would each report a selection change and
        // refill the names; with the signals blocked, the one call to ListBox1Click below does it
        // once.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        for (const std::string& code : st.records.classCodes) vx::AddSorted(ListBox1, vx::toQt(code));
        const auto none = ListBox1->findItems(QString::fromLatin1(vx::NoClass), Qt::MatchExactly);
        if (!none.isEmpty()) ListBox1->setCurrentItem(none.front());
        else if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
    }
    ListBox1Click();
    // This has to come before the focus and the posted click, because disabled controls take
    // neither.
    SetControlsEnabled(true);
    vx::processPendingEvents();
    ListBox2->setFocus();
    PressOkForArgument();
}

void SignInWindow::ListBox1Click() {
    const vx::RecordStore& records = session_.records;
    ListBox2->clear();
    QListWidgetItem* current = ListBox1->currentItem();
    if (!current) return;
    const std::string code = vx::fromQt(current->text());
    // The smaller of the two counts ends the loop: a count of 30 with 28 students in the list
    // reads slots 0 to 27.
    for (int s = 0; s < records.studentCount && s < int(records.students.size()); ++s) {
        if (records.students[s].classCode() == code)
            vx::AddSorted(ListBox2, vx::toQt(std::string(records.students[s].name())));
    }
}

void SignInWindow::SignInSelected() {
    vx::Session& st = session_;
    int slot = -1;
    if (!st.settings.Arguments.empty()) {
        const int asked = vx::slotArgument(st.settings.Arguments.front());
        // With 20 students "19" is the last slot that counts; "20" or "-1" leaves -1, and the list
        // selection decides. A valid argument goes before the selection at every press of OK.
        if (asked >= 0 && asked < st.records.studentCount) slot = asked;
    }
    if (slot < 0) {
        QListWidgetItem* name = ListBox2->currentItem();
        // The list can have a current name that is not selected, the state eventFilter deals with,
        // and that is no choice yet.
        if (!name || !name->isSelected()) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("No name selected"),
                            QStringLiteral("You must select or add your name before you can continue."),
                            QMessageBox::Ok);
            box.exec();
            ListBox2->setFocus();
            return;
        }
        QListWidgetItem* code = ListBox1->currentItem();
        std::string classCode = code ? vx::fromQt(code->text()) : std::string();
        if (classCode.empty()) classCode = vx::NoClass;
        slot = st.records.findStudent(classCode, vx::fromQt(name->text()));
        if (slot < 0) return;
    }
    // The slot is claimed before the record file is opened, so the question about another computer
    // never keeps the file open. Going on without saving loads the record just as a full claim
    // does.
    if (vx::ClaimStudent(st, slot) == vx::Claim::Cancelled) {
        ListBox2->setFocus();
        return;
    }
    std::string comment;
    {
        std::unique_ptr<TRecFile> f = vx::openRecordFile(st);
        if (!f || !f->isOpen()) return;
        comment = st.records.loadStudent(*f, slot);
        st.records.record().lastPlayed = vx::TodayDayNumber();
        CloseRecordFile(*f);
    }
    vx::FinishSignIn(st, false, comment, afterSignIn_);
}

void SignInWindow::OpenNewStudentForm() {
    const vx::Session& st = session_;
    auto* form = new NewStudentDialog(session_, afterSignIn_);
    vx::showInFront(form);
    // Keeps a second form or a sign-in from being started here while the form is up.
    SetControlsEnabled(false);
    for (const std::string& code : st.records.classCodes) form->ClassE->addItem(vx::toQt(code));
    QListWidgetItem* current = ListBox1->currentItem();
    // Set after the codes, because the first item added to an empty combo box becomes its current
    // text. With no class chosen, this empties the field again.
    form->ClassE->setEditText(current ? current->text() : QString());
}

void SignInWindow::BitBtn2Click() {
    // Comes before the close, since closeEvent asks terminating() to see whether the program still
    // has to be ended.
    vx::terminateApplication();
    close();
}

void SignInWindow::changeEvent(QEvent* event) {
    // A window activated while minimized would stay out of sight, so it is restored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isMinimized()) showNormal();
    QWidget::changeEvent(event);
}

bool SignInWindow::eventFilter(QObject* watched, QEvent* event) {
    // The list starts with a focus frame on its first name and nothing
    // chosen; the first arrow press chooses that name instead of moving on
    // from it (or, for Up, doing nothing).
    if (watched == ListBox2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QListWidgetItem* current = ListBox2->currentItem();
        // With "Adams" current and nothing selected, Down selects "Adams". The next Down finds a
        // selection and goes on to the list, which moves to the second name.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && ListBox2->selectedItems().isEmpty() && current) {
            current->setSelected(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SignInWindow::keyPressEvent(QKeyEvent* event) {
    if (!vx::pressButtonOnEnter(event, BitBtn1)) QWidget::keyPressEvent(event);
}

void SignInWindow::closeEvent(QCloseEvent* event) {
    // Only the first close can end the program; a repeated close event just passes through.
    if (!closed_) {
        closed_ = true;
        if (!vx::terminating()) vx::terminateApplication();
    }
    QWidget::closeEvent(event);
}
