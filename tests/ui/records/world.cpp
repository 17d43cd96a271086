#include "support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QWidget>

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

namespace {
struct LayoutField {
    const char* name;
    int type, flag, width;
};
// The record file's field lines as the teacher's viewer programs read them.
const LayoutField Layout[] = {
    {"Name", 1, 0, 30},
    {"Class code", 2, 0, 15},
    {"Comment for student", 9, 0, 255},
    {"Date last played", 3, 0, 4},
    {"Total rounds", 4, 0, 4},
    {"Progress", 5, 0, 4},
    {"PT", 6, 1, 4},
    {"Hold", 10, 1, 255},
    {"View student's progress,%SVXViewer.exe", 11, 1, 0},
    {"WP", 10, 1, 255},
    {"View student's finished paragraph,WordPad.exe", 11, 1, 0},
};

void putText(QByteArray& record, int offset, int width, const std::string& text) {
    QByteArray field = QByteArray::fromStdString(text.substr(0, size_t(width)));
    field = field.leftJustified(width, ' ');
    record.replace(offset, width, field);
}
}  // namespace

QByteArray recordHeader(const std::string& programDir, int recordSize, int flag) {
    QByteArray h = "Talorin\r\n";
    h += QByteArray::fromStdString(programDir) + "\r\n";
    for (const auto& f : Layout) {
        h += char(f.type);
        h += char(flag < 0 ? f.flag : flag);
        h += char(f.width);
        h += QByteArray(f.name) + "\r\n";
    }
    h += QByteArray(3, '\0') + "\r\n";
    h += QByteArray::number(recordSize) + "\r\n";
    return h.leftJustified(recordSize, '\0');
}

QByteArray recordFileBytes(const std::string& programDir, const std::vector<StudentRow>& students, int recordSize) {
    QByteArray file = recordHeader(programDir, recordSize);
    const QByteArray counter = QByteArray::number(int(students.size())) + "," + QByteArray::number(int(students.size()));
    file += counter.leftJustified(recordSize, '\0');
    for (const auto& s : students) {
        QByteArray record(recordSize, '\0');
        putText(record, 0, 30, s.name);
        putText(record, 30, 15, s.classCode);
        putText(record, 45, 255, s.comment);
        for (int b = 0; b < 4; ++b) record[304 + b] = char((s.rounds >> (8 * b)) & 0xFF);
        // Day, progress and PT stay zero; the paths are blank.
        putText(record, 316, 255, "");
        putText(record, 571, 255, "");
        file += record;
    }
    return file;
}

}  // namespace vxtest
