#pragma once
// The file error report: when a course file cannot be read the program does
// not go on as if nothing happened. A red, always-on-top "File Error" window
// names the file and shows the maker's contact details ("Contact.rtf" from
// the program directory); its Exit button ends the program.
#include <QWidget>
#include <string>

class QPushButton;
class QTextEdit;

// Designed name: TSFerror.
class FileErrorWindow : public QWidget {
    Q_OBJECT
public:
    explicit FileErrorWindow(QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "E&xit"

    // Sounds the platform's default beep.
    void FormActivate();
    // Hides Exit, which ends the report's wait, and ends the program.
    void BitBtn1Click();

signals:
    void beeped();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

namespace vx {

// The report's first line.
std::string fileErrorText(const std::string& fileName, int code);

// Opens the report window for a file (a name as handed to the text buffer)
// and an error code: the report line, then the contact file's text when it
// can be read. Returns the window, shown.
FileErrorWindow* openFileErrorReport(const std::string& fileName, int code);

// The whole report: opens the window and waits, processing events, until
// Exit has been pressed (or the program is ending otherwise).
void reportFileError(const std::string& fileName, int code);

// Makes reportFileError the text buffer's way of reporting a failure.
void installFileErrorReport();

}  // namespace vx
