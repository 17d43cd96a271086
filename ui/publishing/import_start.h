#pragma once
// Bringing the imported paragraph into the lesson once the student has signed
// in: the record starts afresh, its progress points at the lesson's editing
// section and the hold file holds the imported sentences as the paragraph.

#include <string>

#include "core/course_file.h"

namespace vx {

struct Session;

enum class ImportStart {
    Started,    // record and hold file are ready: the lesson resumes at the editing
    Abandoned,  // the student kept their own work, or the lesson has no editing
                // section: the import window is closed, the sign-in goes on
    Ended,      // the student cancelled: the program ends
};

// Called by the sign-in while the import is pending, with the session it
// signed the student into. A new student (`NewStudent`) is not asked before
// the record is reset. A script that cannot be read goes to
// `reportFileError`.
ImportStart StartImportedLesson(Session& session, bool NewStudent, const FileErrorReporter& reportFileError);

// Script position of the first directive of the lesson's editing section in
// the main script, or -1 when the script has none. A script that cannot be
// read goes to `reportFileError`.
int findEditingSection(const std::string& scriptFile, const FileErrorReporter& reportFileError);

}  // namespace vx
