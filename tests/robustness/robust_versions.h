#pragma once
// Versions of a hold file and of a student record that can be told apart and
// checked for being whole.
#include <QFile>
#include <QString>
#include <string>

#include "core/hold_file.h"
#include "core/record_file.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace vxrobust {

inline vx::HoldData holdVersion(int v) {
    vx::HoldData h;
    h.topicFileName = "pet.thm";
    h.response = "version " + std::to_string(v);
    h.topicSentence = std::string(200, char('a' + v % 26));
    h.preBox = std::vector<vx::HoldItem>{{"idea " + std::to_string(v), 1}, {std::string(300, 'x'), 0}};
    h.writingNotepad = std::vector<std::string>(40, "sentence of version " + std::to_string(v));
    h.paragraphNotepad = std::vector<std::string>(20, std::string(100, char('A' + v % 26)));
    return h;
}

// Every byte of the comment field and the progress number carry the version.
inline void fillRecordVersion(int v) {
    vx::Session& st = vx::session();
    st.records.record().comment = std::string(vx::FieldTable[vx::CommentField].Width, char('a' + v % 26));
    st.records.record().progress = v;
    st.records.record().rounds = v;
}

// A new record file at `path`, as discovery creates it, in use by this
// process; with `firstStudent`, slot 0 holds ANNE of class 5B. Returns the
// record size.
inline int createRecordFile(const QString& path, const std::string& programDir, bool firstStudent) {
    vx::resetSession();
    const std::string header = vx::NewRecordHeader(programDir);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(header.data(), qint64(header.size()));
    f.close();
    vx::session().settings.RecordDir = path.toStdString();
    vx::session().records.recordSize = vx::ParseRecordHeader(header).recordSize;
    if (firstStudent) {
        std::unique_ptr<TRecFile> rf =
            vx::session().records.open(vx::systemStorage(), vx::session().settings.RecordDir);
        vx::session().records.readStudentList(*rf);
        vx::session().records.takeNextSlot("ANNE", "5B");
        vx::session().records.createRecord(*rf);
        vx::session().records.writeCounters(*rf);
        CloseRecordFile(*rf);
    }
    return vx::session().records.recordSize;
}

}  // namespace vxrobust
