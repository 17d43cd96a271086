/*
 * Settles which record file the program uses, creates or checks it, and brings its student list
 * into the sign-in window. DiscoverRecords drives the steps and stops at the first one that fails.
 * createRecordFile and validateRecordFile both open through openWaiting, which leaves the result
 * of the latest attempt in RecordOpenError, where CheckNetworkWait looks for it. Either of them
 * sets RecordSize before the students are read.
 */
#include "records/discovery.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include "app/state.h"
#include "platform/filelock.h"
#include "platform/text.h"
#include "platform/wait.h"
#include "records/recfile.h"
#include "records/signin.h"

namespace vx {
namespace {

QString pathText(const std::string& path) { return QFile::decodeName(path.c_str()); }

// Sorted by name, so the first entry, which RecordFileName goes by, does not depend on the order
// the folder lists its files in.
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

// Retry sends DiscoverRecords back to its existence test, and Stop ends discovery.
enum class Created { Done, Retry, Stop };

// Every open discovery makes waits the same way, and tells the sign-in
// window's timer whether the latest attempt failed.
std::unique_ptr<SharedFile> openWaiting(const std::string& path, FileAccess access) {
    OpenResult r = OpenWithRetry(path, access, [](const OpenResult& attempt) {
        // A failure that carries no code is stored as 1, so that 0 means nothing but an opened
        // file.
        state().RecordOpenError = attempt.outcome == OpenOutcome::Opened ? 0 : (attempt.code ? attempt.code : 1);
    });
    return std::move(r.file);
}

Created createRecordFile(const std::string& path) {
    {
        // NewOnly refuses an existing file, so one that another workstation made since the
        // caller's check is not emptied. The enclosing block closes f before the path is opened
        // again below.
        QFile f(pathText(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Can not create:"), pathText(path),
                            QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            switch (box.exec()) {
            case QMessageBox::Abort:
                terminateApplication();
                return Created::Stop;
            case QMessageBox::Retry:
                return Created::Retry;
            default:
                // Ignore gives up on the records but, unlike Abort, does not end the program.
                return Created::Stop;
            }
        }
    }
    auto& st = state();
    std::unique_ptr<SharedFile> file = openWaiting(path, FileAccess::Writer);
    if (!file) return Created::Stop;
    const std::string lines = RecordHeaderLines(st.ProgramDir);
    file->writeAt(0, lines.data(), qint64(lines.size()));
    st.RecordSize = FieldWidthSum;
    const qint64 size = file->size();
    file.reset();
    // The size line must fit into record 0 as well.
    if (size + 6 > st.RecordSize) st.RecordSize = int(size + 6);
    file = openWaiting(path, FileAccess::Writer);
    if (!file) return Created::Stop;
    // The 6 added above is room for a four-digit number with its CR LF. With 1000 bytes of header
    // lines and a FieldWidthSum of 900, RecordSize becomes 1006, and "1006" with its line end
    // fills bytes 1000 to 1005, the last of record 0.
    const std::string sizeLine = std::to_string(st.RecordSize) + "\r\n";
    file->writeAt(file->size(), sizeLine.data(), qint64(sizeLine.size()));
    return Created::Done;
}

// False when the file was rejected or the program is ending.
bool validateRecordFile(const std::string& path) {
    auto& st = state();
    std::unique_ptr<SharedFile> file = openWaiting(path, FileAccess::Sole);
    if (!file) return false;
    const RecordHeader header = ReadRecordHeader(*file);
    if (!header.valid || header.programDir != st.ProgramDir) {
        // Let go before the message appears, so the file is not held with sole access while the
        // user reads that it must be removed or renamed.
        file.reset();
        RejectRecordFile(path, header.valid ? header.programDir : std::string());
        return false;
    }
    st.RecordSize = header.recordSize;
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

// RecordDir goes in as the folder, with its separator at the end, and comes out as the full path
// of the file. A second call would append the name again.
void NameRecordFile() {
    auto& st = state();
    st.RecordDir += RecordFileName(filesMatching(st.ProgramDir, "*.itm"), filesMatching(st.ProgramDir, "*.cat"),
                                   st.ScriptBase);
}

void RejectRecordFile(const std::string& path, const std::string& ownerDir) {
    QString text = QStringLiteral("You will need to remove or rename this file in order for the program to "
                                  "continue. \n") +
                   pathText(path);
    // A file of this very layout made by the program installed elsewhere
    // holds a class's records: naming both folders lets a technician mend
    // the installation instead of deleting them.
    if (!ownerDir.empty())
        text += QStringLiteral("\n\nThis record file belongs to the program in:\n") + pathText(ownerDir) +
                QStringLiteral("\nThis workstation runs the program from:\n") + pathText(state().ProgramDir);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Wrong record file type"), text, QMessageBox::Ok);
    box.exec();
    terminateApplication();
}

void DiscoverRecords() {
    auto& st = state();
    NameRecordFile();
    const std::string& path = st.RecordDir;
    const QString upper = pathText(path.substr(0, 2)).toUpper();
    // After OK the loop below looks for the file again and creates it if it is still not there.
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
            if (!validateRecordFile(path)) return;
            break;
        }
        const Created created = createRecordFile(path);
        if (created == Created::Stop) return;
        // A file just created skips validateRecordFile, since createRecordFile has already set
        // RecordSize.
        if (created == Created::Done) break;
    }
    {
        std::unique_ptr<TRecFile> f = OpenRecordFile();
        if (!f || !f->isOpen()) return;
        ReadStudentList(*f);
        CloseRecordFile(*f);
    }
    // The lists are filled only once the wait box is gone. The program may be ended during this
    // wait, and then the sign-in window is left alone.
    if (waitWhile([] { return !state().NetWaitBox.isNull(); }) == WaitEnd::Terminating) return;
    if (st.SignInForm) st.SignInForm->FillSignInLists();
}

}  // namespace vx
