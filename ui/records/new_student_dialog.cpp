/*
 * Takes a class code and a name, brings them into the form the records use, and signs the student
 * in. OK checks the fields and calls AddStudent, which looks the student up in a freshly read
 * list, then either adds a record or claims and loads the existing one, and hands over to
 * FinishSignIn. The record file is held only for short stretches and is closed while a claim is
 * settled. Cancel, Esc and a cancelled claim all end in closeEvent, which gives the sign-in window
 * its controls back.
 */
#include "ui/records/new_student_dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "core/record_file.h"
#include "core/text.h"
#include "ui/session/session.h"
#include "ui/records/enter_key.h"
#include "ui/records/network_wait_box.h"
#include "ui/records/signin_window.h"

namespace vx {
namespace {
// Relies on fromQt giving "?" for a character it cannot convert. A typed "?" gives the same
// result, so it is let through by name.
bool storable(const QString& character) { return character == "?" || fromQt(character) != "?"; }

// Letter by letter, so that every character keeps its single byte.
QString capitals(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const QChar upper = c.toUpper();
        // Converting one QChar at a time keeps the length: "é" can become "É", while "ß" cannot
        // grow into "SS". A capital that would be stored as "?" is not taken.
        if (storable(QString(upper))) c = upper;
    }
    return out;
}
}  // namespace

QStringList UnstorableCharacters(const QString& text) {
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first 65536 is two QChars and one character.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The loop adds one more itself: a pair at positions 4 and 5 moves i to 5 here and to 6
        // for the next round.
        i += length - 1;
        if (!storable(character) && !found.contains(character)) found << character;
    }
    return found;
}

std::string NewStudentName(const QString& lastName, const QString& firstName) {
    // The parts can come to 20 + 2 + 15 = 37 characters, so the cut is needed: after a last name
    // of 20 letters, 8 letters of the first name remain. AddStudent searches with this cut form,
    // the same one it stores.
    return fromQt((capitals(lastName) + QStringLiteral(", ") + capitals(firstName)).left(MaxStudentName));
}

std::string NewStudentClass(const QString& classCode) {
    QString code = capitals(classCode);
    // Blanks and control characters around it go, as everywhere in the records.
    int from = 0, to = code.size();
    while (from < to && code[from].unicode() <= 32) ++from;
    while (to > from && code[to - 1].unicode() <= 32) --to;
    // For "  7b " from stops at 2 and to at 4, which leaves "7B". A code of blanks only ends with
    // from equal to to, and so counts as no class.
    code = code.mid(from, to - from);
    return code.isEmpty() ? std::string(NoClass) : fromQt(code);
}

}  // namespace vx

NewStudentDialog::NewStudentDialog(vx::Session& session, vx::AfterSignIn afterSignIn, QWidget* parent)
    : QWidget(parent), session_(session), afterSignIn_(std::move(afterSignIn)) {
    session_.screens.NewStudentForm = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("New Student"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setFixedSize(360, 176);

    Label1 = new QLabel(QStringLiteral("&Class code:"), this);
    Label2 = new QLabel(QStringLiteral("&First Name:"), this);
    Label3 = new QLabel(QStringLiteral("&Last Name:"), this);
    ClassE = new QComboBox(this);
    ClassE->setEditable(true);
    // Without this, Enter in an editable combo box would add the typed text to its list.
    ClassE->setInsertPolicy(QComboBox::NoInsert);
    ClassE->lineEdit()->setMaxLength(vx::MaxClassCode);
    ClassE->setEditText(QString::fromLatin1(vx::NoClass));
    FirstNameE = new QLineEdit(this);
    FirstNameE->setMaxLength(vx::MaxFirstName);
    LastNameE = new QLineEdit(this);
    LastNameE->setMaxLength(vx::MaxLastName);
    Label1->setBuddy(ClassE);
    Label2->setBuddy(FirstNameE);
    Label3->setBuddy(LastNameE);
    Label1->setGeometry(16, 18, 100, 22);
    ClassE->setGeometry(124, 16, 120, 24);
    Label2->setGeometry(16, 52, 100, 22);
    FirstNameE->setGeometry(124, 50, 220, 24);
    Label3->setGeometry(16, 86, 100, 22);
    LastNameE->setGeometry(124, 84, 220, 24);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setGeometry(90, 128, 90, 30);
    BitBtn2 = new QPushButton(QStringLiteral("C&ancel"), this);
    BitBtn2->setGeometry(190, 128, 90, 30);
    setTabOrder(ClassE, FirstNameE);
    setTabOrder(FirstNameE, LastNameE);
    setTabOrder(LastNameE, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &NewStudentDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &NewStudentDialog::BitBtn2Click);
    // A plain QWidget, unlike a QDialog, does nothing on Esc by itself. The action clicks the
    // Cancel button, so both take the same way out.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, BitBtn2, &QPushButton::click);
    addAction(escape);
    // The combo box and the edit inside it are both watched, since a key press in the class code
    // can be delivered to either.
    for (QWidget* w : {static_cast<QWidget*>(ClassE->lineEdit()), static_cast<QWidget*>(ClassE),
                       static_cast<QWidget*>(FirstNameE), static_cast<QWidget*>(LastNameE)})
        w->installEventFilter(this);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    FirstNameE->setFocus();
}

NewStudentDialog::~NewStudentDialog() = default;

void NewStudentDialog::changeEvent(QEvent* event) {
    // This event comes on losing activation too, hence the second test. Each return to the window
    // puts the focus on the first name, wherever it was before.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FirstNameE->setFocus();
    QWidget::changeEvent(event);
}

void NewStudentDialog::keyPressEvent(QKeyEvent* event) {
    // Enter in the boxes only moves on (see eventFilter): no default button.
    if (!vx::pressButtonOnEnter(event, nullptr)) QWidget::keyPressEvent(event);
}

// Enter walks from class code to first name, last name and then the OK button, without accepting
// the form. Both the main Enter key and the keypad's are handled.
bool NewStudentDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ClassE || watched == ClassE->lineEdit()) FirstNameE->setFocus();
            else if (watched == FirstNameE) LastNameE->setFocus();
            else if (watched == LastNameE) BitBtn1->setFocus();
            return true;  // the Enter itself goes nowhere
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewStudentDialog::BitBtn1Click() {
    // A missing class code is no error, unlike a missing name: the box is filled with the value
    // that stands for no class.
    if (ClassE->currentText().isEmpty()) ClassE->setEditText(QString::fromLatin1(vx::NoClass));
    if (FirstNameE->text().isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("No first name"),
                        QStringLiteral("You must enter your first name."), QMessageBox::Ok, this);
        box.exec();
        FirstNameE->setFocus();
        return;
    }
    if (LastNameE->text().isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("No last name"),
                        QStringLiteral("You must enter your last name."), QMessageBox::Ok, this);
        box.exec();
        LastNameE->setFocus();
        return;
    }
    // Refused rather than stored as "?": "Łukasz" and "Ńukasz" would both be
    // "?UKASZ", and the second child would be signed into the first one's
    // record and offered that work.
    for (QWidget* field : {static_cast<QWidget*>(LastNameE), static_cast<QWidget*>(FirstNameE),
                           static_cast<QWidget*>(ClassE)}) {
        // Whatever is not ClassE is cast to QLineEdit, so a field of another type added to the
        // list above needs its own branch. Only the first field with bad characters is reported;
        // the others come up at the next OK.
        const QString text = field == ClassE ? ClassE->currentText() : static_cast<QLineEdit*>(field)->text();
        const QStringList bad = vx::UnstorableCharacters(text);
        if (bad.isEmpty()) continue;
        const QString what = field == ClassE ? QStringLiteral("class code") : QStringLiteral("name");
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Character not allowed"),
                        QStringLiteral("The records cannot keep these characters of the %1: %2\n\nPlease type "
                                       "the %1 without them, for example with letters that have no accent.")
                            .arg(what, bad.join(QStringLiteral(" "))),
                        QMessageBox::Ok, this);
        box.exec();
        field->setFocus();
        return;
    }
    // Must come before AddStudent: the wait box disables, and later enables again, only a sign-in
    // window that it finds enabled.
    if (auto* signIn = session_.screens.SignInForm.data()) signIn->setEnabled(true);
    AddStudent();
}

void NewStudentDialog::AddStudent() {
    vx::Session& st = session_;
    const std::string name = vx::NewStudentName(LastNameE->text(), FirstNameE->text());
    const std::string classCode = vx::NewStudentClass(ClassE->currentText());
    // Hidden rather than closed: closing would run closeEvent, hand the controls back too early
    // and schedule the deletion of this form while its members are still in use.
    hide();
    vx::RecordStore& records = st.records;
    // Stays negative for a student who is not in the list; this one value later chooses between
    // claiming a new slot and loading an old record, and tells FinishSignIn which it was.
    int known = -1;
    {
        std::unique_ptr<TRecFile> f = vx::openRecordFile(st);
        if (!f || !f->isOpen()) return;
        // The lists on screen may be older than another workstation's new
        // students: the list is read again under this hold, so a student
        // added elsewhere meanwhile is signed in, not made a second time.
        records.readStudentList(*f);
        known = records.findStudent(classCode, name);
        // The search and the addition share one hold of the file. Closing it in between would let
        // two workstations both miss the student and both add one.
        if (known < 0) records.addStudent(*f, name, classCode);
        CloseRecordFile(*f);
    }
    std::string comment;
    if (known < 0) {
        // A new slot: no other workstation has this student yet.
        vx::ClaimStudent(st, records.student());
    } else {
        // A known student may be signed in elsewhere; asked with the record
        // file closed, and the record read once the claim is settled.
        if (vx::ClaimStudent(st, known) == vx::Claim::Cancelled) {
            if (auto* signIn = st.screens.SignInForm.data()) signIn->SetControlsEnabled(true);
            close();
            return;
        }
        std::unique_ptr<TRecFile> f = vx::openRecordFile(st);
        if (!f || !f->isOpen()) return;
        comment = records.loadStudent(*f, known);
        // Set after loadStudent, so that the day goes into the record just loaded and not into the
        // one held before.
        records.record().lastPlayed = vx::TodayDayNumber();
        CloseRecordFile(*f);
    }
    // For a new student the comment is still empty, as no record was loaded. The record file is
    // closed on both ways to this call.
    vx::FinishSignIn(st, known < 0, comment, afterSignIn_);
}

void NewStudentDialog::BitBtn2Click() { close(); }

// The sign-in window is given back here and not in the Cancel handler, so that every way of
// closing the form does it. The window may already be gone, hence the test.
void NewStudentDialog::closeEvent(QCloseEvent* event) {
    if (auto* signIn = session_.screens.SignInForm.data()) {
        signIn->SetControlsEnabled(true);
        signIn->activateWindow();
        signIn->setFocus();
    }
    QWidget::closeEvent(event);
}
