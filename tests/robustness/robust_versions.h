#pragma once
// Versions of a hold file and of a student record that can be told apart and
// checked for being whole.
#include <QString>
#include <string>

#include "core/hold_file.h"
#include "core/record_file.h"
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
inline void fillRecordVersion(vx::Session& st, int v) {
    st.records.record().comment = std::string(vx::FieldTable[vx::CommentField].Width, char('a' + v % 26));
    st.records.record().progress = v;
    st.records.record().rounds = v;
}

}  // namespace vxrobust
