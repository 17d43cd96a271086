#pragma once
// The form in which a student not yet in the list types a class code and a
// name, and signs in with them.
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/records/after_sign_in.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {
struct Session;
}

// Designed name: TNewStudentF.
class NewStudentDialog : public QWidget {
    Q_OBJECT
public:
    // `session`: the sign-in window's. `afterSignIn`: the sign-in window's,
    // once the student is in.
    NewStudentDialog(vx::Session& session, vx::AfterSignIn afterSignIn, QWidget* parent = nullptr);
    ~NewStudentDialog() override;

    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel
    void AddStudent();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ClassE = nullptr;
    QLineEdit* FirstNameE = nullptr;
    QLineEdit* LastNameE = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vx::Session& session_;
    vx::AfterSignIn afterSignIn_;
};

namespace vx {
constexpr int MaxClassCode = 10;
constexpr int MaxFirstName = 15;
constexpr int MaxLastName = 20;
constexpr int MaxStudentName = 30;  // the record's name field
// The characters of `text` that the record file's single-byte text cannot
// hold (each once, in the order typed): a name made of them would be stored
// as "?" and two different children would become one record.
QStringList UnstorableCharacters(const QString& text);
// "LAST, FIRST" in capitals, cut to the name field. A letter whose capital
// has no single-byte form ("µ", "ß") stays as typed.
std::string NewStudentName(const QString& lastName, const QString& firstName);
// The class code in capitals without surrounding blanks; "[NONE]" when empty.
std::string NewStudentClass(const QString& classCode);
}  // namespace vx
