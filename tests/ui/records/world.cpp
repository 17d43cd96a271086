/*
 * Sets up and tears down the program state the sign-in suites run on, and composes record files in
 * memory. The constructor clears the shared session, fills in its settings and then writes the
 * title, help file and script into the temporary program directory. The destructor destroys
 * leftover windows first and resets the session after them. recordHeader and recordFileBytes use
 * no session; they return bytes for a test to store where it likes.
 */
#include "support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include "core/layout.h"
#include "platform/help_viewer.h"
#include "platform/wait.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/records/signin_window.h"

namespace vxtest {

SignInWorld::SignInWorld(const QByteArray& title) {
    vxtest::resetSession();
    vx::resetTerminating();
    // The program always has its game window; these tests do without it, so
    // closing a dialog must not look like closing the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    auto& st = vxtest::session();
    st.settings.ProgramDir = bytes(dirs.programDir());
    // The name is joined on as it is, so the directory must already end in its separator.
    st.settings.HelpFile = st.settings.ProgramDir + "Davaruro.hlp";
    st.settings.QuitOnTitleClose = true;
    dirs.writeProgramFile("Title", title);
    dirs.writeProgramFile("Davaruro.hlp", readFile(sourceDir() + "course/Davaruro.hlp"));
    dirs.writeProgramFile("Paragraph.scr", "//begin\r\n");
}

SignInWorld::~SignInWorld() {
    vx::closeHelp();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isWindow()) w->deleteLater();
    }
    // deleteLater only posts an event; sending those events by hand destroys the windows here,
    // before the session is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vxtest::resetSession();
    vx::resetTerminating();
}

QString SignInWorld::settingsFile() const { return dirs.settingsDir() + "Talorin.ini"; }

void SignInWorld::writeSettings(const QByteArray& contents) const {
    QFile f(settingsFile());
    if (f.open(QIODevice::WriteOnly)) f.write(contents);
}

QString SignInWorld::recordFile(const QString& dir) const { return dir + "Paragraph.TLN"; }

QByteArray recordHeader(const std::string& programDir, int recordSize, int flag) {
    // The record size is the last text line, such as "826\r\n", and also the length the header is
    // padded to.
    const std::string lines = layout::headerLines(programDir, flag) + std::to_string(recordSize) + "\r\n";
    return QByteArray::fromStdString(layout::padded(lines, size_t(recordSize)));
}

QByteArray recordFileBytes(const std::string& programDir, const std::vector<StudentRow>& students, int recordSize) {
    // The counter holds the number of students twice: two rows give "2,2".
    const std::string count = std::to_string(students.size());
    std::string file = layout::padded(layout::header(programDir, recordSize), size_t(recordSize)) +
                       layout::counter(count + "," + count, recordSize);
    // Day, progress and PT stay zero; the paths are blank.
    for (const auto& s : students) {
        layout::Student row;
        row.name = s.name;
        row.classCode = s.classCode;
        row.comment = s.comment;
        row.rounds = s.rounds;
        file += layout::record(row, recordSize);
    }
    return QByteArray::fromStdString(file);
}

}  // namespace vxtest
