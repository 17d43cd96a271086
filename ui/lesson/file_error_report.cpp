/*
 * Puts up a red window that names an unreadable file and ends the program when it is left.
 * reportFileError opens the window and holds its caller in a Wait until exitPressed arrives. The
 * button and the close event both go through BitBtn1Click, which sends that signal before asking
 * for termination. fileErrorReporter wraps the whole sequence as a callback bound to one session.
 */
#include "ui/lesson/file_error_report.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

#include "core/course_file.h"
#include "core/rtf_reader.h"
#include "platform/fonts.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/screens/rtf_view.h"

namespace {

// Callers append a file name directly, so the result must end in a separator. A configured
// directory is returned as it stands: "/course/" leads to "/course/Contact.rtf", but "/course"
// would lead to "/courseContact.rtf". The fallback adds the slash itself because
// applicationDirPath() returns none.
QString programDir(const vx::Session& session) {
    const std::string& dir = session.settings.ProgramDir;
    if (!dir.empty()) return QFile::decodeName(QByteArray::fromStdString(dir));
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

}  // namespace

FileErrorWindow::FileErrorWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("File Error"));
    setFixedSize(400, 271);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::red);
    setPalette(p);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(8, 8, 385, 225);
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setFont(vx::designFont("Times New Roman", 16, false));
    QPalette e = RichEdit1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        e.setColor(group, QPalette::Base, QColor(0, 0, 128));
        e.setColor(group, QPalette::Text, Qt::white);
    }
    // The selection stays visible when the text loses the focus.
    e.setColor(QPalette::Inactive, QPalette::Highlight, e.color(QPalette::Active, QPalette::Highlight));
    e.setColor(QPalette::Inactive, QPalette::HighlightedText,
               e.color(QPalette::Active, QPalette::HighlightedText));
    RichEdit1->setPalette(e);

    BitBtn1 = new QPushButton(QStringLiteral("E&xit"), this);
    BitBtn1->setGeometry(160, 240, 75, 25);
    BitBtn1->setFont(vx::designFont("MS Sans Serif", 13, true));
    const QIcon icon = vx::resourceIcon(QStringLiteral("BTNEXIT"));
    if (!icon.isNull()) BitBtn1->setIcon(icon);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Focus given to the window itself lands on the Exit button.
    setFocusProxy(BitBtn1);
}

void FileErrorWindow::changeEvent(QEvent* event) {
    // Qt sends ActivationChange on losing activation as well as on gaining it; the second test
    // keeps the beep to the gaining side.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(event);
}

void FileErrorWindow::FormActivate() {
    QApplication::beep();
    emit beeped();
}

// The window manager's close box and Alt+F4 leave as Exit does: closed any
// other way, the report would leave a program without its course running.
void FileErrorWindow::closeEvent(QCloseEvent* event) {
    BitBtn1Click();
    event->accept();
}

void FileErrorWindow::BitBtn1Click() {
    if (exited_) return;
    // Set before the signal and the termination, so a close event arriving during either returns
    // at once and exitPressed is not sent twice.
    exited_ = true;
    BitBtn1->hide();
    emit exitPressed();
    vx::terminateApplication();
}

namespace vx {

// Code 2 with "A.thm" begins "Error code 2 with the file 'A.thm.'", the full stop standing inside
// the quotes.
std::string fileErrorText(const std::string& fileName, int code) {
    return "Error code " + std::to_string(code) + " with the file '" + fileName +
           ".' Call if you are unable to resolve this problem.";
}

FileErrorWindow* openFileErrorReport(const Session& session, const std::string& fileName, int code) {
    auto* report = new FileErrorWindow;
    report->RichEdit1->clear();
    QTextCursor cursor(report->RichEdit1->document());
    // File names are the file system's bytes; the report shows them as the
    // file system names them.
    cursor.insertText(QFile::decodeName(QByteArray::fromStdString(fileErrorText(fileName, code))));
    // The contact details, when they can be read; the report stands without.
    if (const auto contact = readRtfFile(vx::systemStorage(), programDir(session) + QStringLiteral("Contact.rtf"))) {
        cursor.insertBlock();
        insertRtf(cursor, *contact);
    }
    // The contact text may be longer than the view; this keeps the error line at the top in sight.
    report->RichEdit1->moveCursor(QTextCursor::Start);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = report->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        report->move(frame.topLeft());
    }
    report->show();
    report->raise();
    report->activateWindow();
    report->BitBtn1->setFocus();
    return report;
}

void reportFileError(const Session& session, const std::string& fileName, int code) {
    FileErrorWindow* report = openFileErrorReport(session, fileName, code);
    Wait wait;
    // The lambda refers to the local wait, which run() keeps in scope while it blocks.
    QObject::connect(report, &FileErrorWindow::exitPressed, report, [&wait] { wait.end(); });
    wait.run();
}

FileErrorReporter fileErrorReporter(const Session& session) {
    // The session is captured by reference, so it must outlive every text buffer that holds this
    // reporter.
    return [&session](const std::string& fileName, int code) { reportFileError(session, fileName, code); };
}

}  // namespace vx
