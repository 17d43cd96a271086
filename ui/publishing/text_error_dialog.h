#pragma once
// The instructions shown when an imported file is not plain text: the student
// opens it in the word processor, copies its text and closes it again.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QFrame;

// Designed name: TTextErrorF.
class TextErrorDialog : public QWidget {
    Q_OBJECT
public:
    explicit TextErrorDialog(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Cancel

    // False until either button has been pressed: the close box does nothing
    // before that.
    bool CloseAllowed = false;

    void BitBtn1Click();
    void BitBtn2Click();
    bool okPressed() const;
    bool cancelPressed() const;

protected:
    void closeEvent(QCloseEvent* event) override;
};
