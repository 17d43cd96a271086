#include "ui/records/discovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "core/record_file.h"
#include "core/text.h"
#include "platform/file_lock.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/records/network_wait_box.h"
#include "ui/records/signin_window.h"

namespace vx {
namespace {

QString pathText(const std::string& path) { return QFile::decodeName(path.c_str()); }

std::vector<std::string> filesMatching(const std::string& dir, const char* pattern) {
    std::vector<std::string> names;
    const QStringList found =
        QDir(pathText(dir)).entryList(QStringList{QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
    for (const QString& name : found) names.push_back(QFile::encodeName(name).toStdString());
    return names;
}

// Up to and with the first dot.
std::string prefixOf(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot + 1);
}

// After the last path separator or drive colon.
std::string fileNamePart(const std::string& path) {
    const size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

enum class Created { Done, Retry, Stop };

// Every open discovery makes waits the same way, and tells the sign-in
// window's timer whether the latest attempt failed.
std::unique_ptr<SharedFile> openWaiting(Session& session, const std::string& path, FileAccess access) {
    OpenResult r = OpenWithRetry(vx::systemStorage(), path, access, [&session](const OpenResult& attempt) {
        session.RecordOpenError = attempt.outcome == OpenOutcome::Opened ? 0 : (attempt.code ? attempt.code : 1);
        NoteRecordOpenAttempt(session.screens, attempt);
    });
    return std::move(r.file);
}

// A new record file: the header and the counter record "0,0" appear in
// place at once, whole, so no other workstation starting at the same moment
// reads half a header and no cut-short creation leaves a file that every
// later start refuses.
std::string newRecordFileBytes(const std::string& programDir) {
    const std::string header = NewRecordHeader(programDir);
    std::string counter = "0,0";
    counter.resize(header.size(), '\0');
    return header + counter;
}

Created createRecordFile(Session& st, const std::string& path) {
    const std::string bytes = newRecordFileBytes(st.settings.ProgramDir);
    std::string error;
    switch (vx::os::createFileWhole(path, bytes, &error)) {
    case vx::os::CreateOutcome::Created:
        st.records.recordSize = ParseRecordHeader(bytes).recordSize;
        return Created::Done;
    case vx::os::CreateOutcome::Exists:
        return Created::Retry;  // another workstation made it first: check that one
    case vx::os::CreateOutcome::Failed:
        break;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Can not create:"), pathText(path),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    switch (box.exec()) {
    case QMessageBox::Abort:
        terminateApplication();
        return Created::Stop;
    case QMessageBox::Retry:
        return Created::Retry;
    default:
        return Created::Stop;
    }
}

// An empty file, or the leading part of the header this program writes and
// nothing more: a creation that was cut short (by an older version, a kill
// or a full disk), which holds no records and is set up as a new file.
bool cutShortCreation(const std::string& bytes, const std::string& programDir) {
    const std::string lines = RecordHeaderLines(programDir);
    const std::string whole = lines + std::to_string(RecordSizeFor(int(lines.size()))) + "\r\n";
    return bytes.size() < whole.size() && whole.compare(0, bytes.size(), bytes) == 0;
}

// False when the file was rejected or the program is ending.
bool validateRecordFile(Session& st, const std::string& path) {
    std::unique_ptr<SharedFile> file = openWaiting(st, path, FileAccess::Sole);
    if (!file) return false;
    const qint64 size = file->size();
    if (size >= 0 && size < 4096) {
        std::string start(size_t(size), '\0');
        if (size == 0 || file->readAt(0, &start[0], size) == size) {
            // The path may name a whole file made meanwhile by the workstation
            // that held this one out; this opening is then of the old one.
            const bool stale = QFileInfo(pathText(path)).size() != size;
            if (stale) {
                file.reset();
                return validateRecordFile(st, path);
            }
            if (cutShortCreation(start, st.settings.ProgramDir)) {
                // Replaced while this opening keeps everyone else out; the
                // file at the path is then whole and is checked again.
                systemStorage().replaceWhole(path, QByteArray::fromStdString(newRecordFileBytes(st.settings.ProgramDir)));
                file.reset();
                return validateRecordFile(st, path);
            }
        }
    }
    const RecordHeader header = ReadRecordHeader(*file);
    if (!header.valid || header.programDir != st.settings.ProgramDir) {
        file.reset();
        RejectRecordFile(st.settings.ProgramDir, path, header.valid ? header.programDir : std::string());
        return false;
    }
    st.records.recordSize = header.recordSize;
    return true;
}

}  // namespace

std::string RecordFileName(const std::vector<std::string>& itmFiles, const std::vector<std::string>& catFiles,
                           const std::string& scriptBase) {
    if (!itmFiles.empty() && !catFiles.empty()) {
        const std::string itm = prefixOf(itmFiles.front());
        if (itm == prefixOf(catFiles.front()) && itm.back() == '.') return itm + "TLN";
    }
    return fileNamePart(scriptBase) + ".TLN";
}

void NameRecordFile(Settings& settings) {
    settings.RecordDir += RecordFileName(filesMatching(settings.ProgramDir, "*.itm"),
                                         filesMatching(settings.ProgramDir, "*.cat"), settings.ScriptBase);
}

void RejectRecordFile(const std::string& programDir, const std::string& path, const std::string& ownerDir) {
    QString text = QStringLiteral("You will need to remove or rename this file in order for the program to "
                                  "continue. \n") +
                   pathText(path);
    // A file of this very layout made by the program installed elsewhere
    // holds a class's records: naming both folders lets a technician mend
    // the installation instead of deleting them.
    if (!ownerDir.empty())
        text += QStringLiteral("\n\nThis record file belongs to the program in:\n") + pathText(ownerDir) +
                QStringLiteral("\nThis workstation runs the program from:\n") + pathText(programDir);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Wrong record file type"), text, QMessageBox::Ok);
    box.exec();
    terminateApplication();
}

void DiscoverRecords(Session& st) {
    NameRecordFile(st.settings);
    const std::string& path = st.settings.RecordDir;
    const QString upper = pathText(path.substr(0, 2)).toUpper();
    if ((upper == "A:" || upper == "B:") && !QFile::exists(pathText(path))) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("File not found"),
                        QStringLiteral("Make sure the record keeping disk is in drive."),
                        QMessageBox::Ok | QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Ok) {
            terminateApplication();
            return;
        }
    }
    for (;;) {
        if (QFile::exists(pathText(path))) {
            if (!validateRecordFile(st, path)) return;
            break;
        }
        const Created created = createRecordFile(st, path);
        if (created == Created::Stop) return;
        if (created == Created::Done) break;
    }
    {
        std::unique_ptr<TRecFile> f = openRecordFile(st);
        if (!f || !f->isOpen()) return;
        st.records.readStudentList(*f);
        CloseRecordFile(*f);
    }
    if (waitWhile([&st] { return !st.screens.NetWaitBox.isNull(); }) == WaitEnd::Terminating) return;
    if (st.screens.SignInForm) st.screens.SignInForm->FillSignInLists();
}

}  // namespace vx
