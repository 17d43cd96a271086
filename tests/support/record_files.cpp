/*
 * Builds a record file in two stages: the bare header through QFile, then the students through the
 * session's record store. The record size parsed from that header links the two, and is also the
 * success value returned.
 */
#include "support/record_files.h"

#include <QFile>

#include "core/record_file.h"
#include "system/system_storage.h"
#include "ui/session/session.h"

namespace vxtest {

void addStudent(vx::Session& session, TRecFile& file, const std::string& name, const std::string& classCode) {
    session.records.addStudent(file, name, classCode);
}

int writeRecordFile(vx::Session& st, const std::string& path, const std::string& programDir,
                    const std::vector<RecordStudent>& students) {
    const std::string header = vx::NewRecordHeader(programDir);
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    // QFile buffers writes, so a full count from write() does not prove the bytes went out;
    // flush() brings a failure to light here.
    if (!f.open(QIODevice::WriteOnly) || f.write(header.data(), qint64(header.size())) != qint64(header.size()) ||
        !f.flush())
        return 0;
    f.close();
    st.settings.RecordDir = path;
    st.records.recordSize = vx::ParseRecordHeader(header).recordSize;
    if (students.empty()) return st.records.recordSize;

    std::unique_ptr<TRecFile> file = st.records.open(vx::systemStorage(), path);
    if (!file || !file->isOpen()) return 0;
    for (const RecordStudent& s : students) {
        addStudent(st, *file, s.name, s.classCode);
        // Adding a student leaves its record as the session's current one, so the fill edits that
        // and a second save stores it.
        if (s.fill) {
            s.fill(st.records.record());
            st.records.saveStudent(*file);
        }
    }
    CloseRecordFile(*file);
    return st.records.recordSize;
}

}  // namespace vxtest
