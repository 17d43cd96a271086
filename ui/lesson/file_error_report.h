#pragma once
// The file error report: when a course file cannot be read the program does
// not go on as if nothing happened. A red, always-on-top "File Error" window
// names the file and shows the maker's contact details ("Contact.rtf" from
// the program directory); its Exit button ends the program.
#include <QWidget>
#include <string>

#include "core/course_file.h"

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
    // Ends the report's wait (exitPressed) and the program; once only.
    void BitBtn1Click();

signals:
    void beeped();
    void exitPressed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool exited_ = false;
};

namespace vx {

struct Session;

// The report's first line.
std::string fileErrorText(const std::string& fileName, int code);

// Opens the report window for a file (a name as handed to the text buffer)
// and an error code: the report line, then the text of the contact file in
// the session's program directory when it can be read. Returns the window,
// shown.
FileErrorWindow* openFileErrorReport(const Session& session, const std::string& fileName, int code);

// The whole report: opens the window and waits, processing events, until
// Exit has been pressed (or the program is ending otherwise). The program's
// way of reporting a course file that cannot be read: handed to each text
// buffer it opens.
void reportFileError(const Session& session, const std::string& fileName, int code);
// The same as a text buffer's reporter, for the run of `session`.
FileErrorReporter fileErrorReporter(const Session& session);

}  // namespace vx
