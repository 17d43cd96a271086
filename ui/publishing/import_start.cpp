#include "ui/publishing/import_start.h"

#include <QDir>

#include "core/course_file.h"
#include "core/hold_file.h"
#include "core/record_file.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/screens/messages.h"
#include "ui/publishing/import_window.h"
#include "ui/records/network_wait_box.h"

namespace vx {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void closeImportWindow(Screens& screens) {
    if (TextImportWindow* form = screens.ImportForm) {
        form->close();
        delete form;
    }
}

}  // namespace

int findEditingSection(const std::string& scriptFile, const FileErrorReporter& reportFileError) {
    TFileU script(vx::systemStorage(), scriptFile, reportFileError);
    if (!script.HasText()) return -1;
    // The search starts by moving: the first line is never the one.
    do {
        script.NextLine();
    } while (!script.CursorEmpty() && script.CurrentLine() != "//sections");
    if (script.CursorEmpty()) return -1;
    std::vector<std::string> names;
    while (!script.CursorEmpty() && !script.CurrentLine().empty()) {
        script.NextLine();
        if (!script.CursorEmpty()) names.push_back(lower(script.CurrentLine()));
    }
    // The end of the script ends the search too: a lesson without an editing
    // section must not keep the import looking for ever.
    while (!script.CursorEmpty()) {
        script.NextLine();
        if (script.CursorEmpty()) break;
        const std::string line = script.CurrentLine();
        if (line.compare(0, 2, "//") != 0 || lower(line).find("edit") == std::string::npos) continue;
        const std::string name = lower(line.substr(2, 255));
        for (const std::string& n : names)
            if (n == name) return script.Position();
    }
    return -1;
}

ImportStart StartImportedLesson(Session& st, bool NewStudent, const FileErrorReporter& reportFileError) {
    if (!NewStudent) {
        switch (askConfirm(nullptr, QStringLiteral("Are you sure you want to lose your current paragraph?"),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            break;
        case QMessageBox::No:
            closeImportWindow(st.screens);
            return ImportStart::Abandoned;
        default:
            terminateApplication();
            return ImportStart::Ended;
        }
    }

    // Looked up before the record is touched, so that a lesson without an
    // editing section leaves the student's own work as it was.
    const int editing = findEditingSection(st.settings.ScriptBase + ".scr", reportFileError);
    if (editing < 0) {
        tellStudent(st, nullptr, QStringLiteral("This lesson has no editing questions, so the text cannot be imported. "
                                            "The import is abandoned."));
        closeImportWindow(st.screens);
        return ImportStart::Abandoned;
    }

    {
        std::unique_ptr<TRecFile> records = openRecordFile(st);
        if (!records->isOpen()) return ImportStart::Ended;
        st.records.createRecord(*records);
        CloseRecordFile(*records);
    }
    StudentRecord& record = st.records.record();
    record.progress = editing;
    const std::string hold = holdFileOfRecord(st.settings.RecordDir, record.holdFile, record.name, record.classCode);
    record.holdFile = hold;

    HoldData data;
    const QStringList topics =
        QDir(pathText(st.settings.ProgramDir)).entryList({QStringLiteral("*.thm")}, QDir::Files, QDir::Name);
    if (!topics.isEmpty()) data.topicFileName = pathBytes(topics.first());
    data.preBox.emplace();
    data.writingNotepad.emplace();
    std::vector<std::string> paragraph;
    if (TextImportWindow* form = st.screens.ImportForm) paragraph = form->SentenceList;
    while (!paragraph.empty() && paragraph.back().empty()) paragraph.pop_back();
    for (std::string& s : paragraph)
        if (s.empty()) s = std::string(1, static_cast<char>(ParagraphMarkerByte));
    data.paragraphNotepad = std::move(paragraph);
    // The hold file is written before the record names it: if the write
    // fails, the record stays reset and never points the next sign-in at a
    // hold file that does not hold the import.
    writeHoldFile(vx::systemStorage(), hold, data);
    if (st.records.saving()) {
        std::unique_ptr<TRecFile> records = openRecordFile(st);
        if (!records->isOpen()) return ImportStart::Ended;
        st.records.saveStudent(*records);
        CloseRecordFile(*records);
    }
    return ImportStart::Started;
}

}  // namespace vx
