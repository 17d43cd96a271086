#pragma once
// Everything that lives as long as the process: paths, settings, the
// interpreter's and the record's state, and one reference per window role.
// Reached through state(); tests start from a fresh one with resetState().
#include <QPointer>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/course_file.h"
#include "core/lesson_state.h"
#include "core/settings.h"

class TFileU;
class TGameF;
class TitleWindow;
class InstructionBox;
class TopicPickerDialog;
class ListWorkspace;
class PublishingMenuWindow;
class TextImportWindow;
class SignInWindow;
class NewStudentDialog;
class TeacherCommentWindow;
class RecordLocationDialog;
class NetworkWaitBox;

namespace vx {

class ByteLock;

// Number of student slots a record file holds.
constexpr int MaxStudents = 1000;

struct StudentEntry {
    std::string classCode;
    std::string name;
};

struct AppState {
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The program's paths and the options of Game.ini.
    Settings settings;

    std::unique_ptr<TFileU> TitleFile;

    // --- lesson ---
    LessonState lesson;

    // --- record ---
    int RecordSize = 0;
    int NextSlot = 0;
    int StudentCount = 0;
    int CurrentStudent = -1;
    int RecordOpenError = 0;  // discovery's latest open: 0 = opened, else the system's error
    std::vector<StudentEntry> Students;  // MaxStudents entries once read
    std::vector<std::string> ClassCodes;
    std::vector<std::string> FieldText;  // one per field of the record layout
    std::vector<qint32> FieldValue;
    // The teacher's comment field of slot CommentSeenSlot, its bytes with
    // their padding, as this program last read or wrote it; other bytes on
    // disk at the next save were written meanwhile by the teacher and are
    // kept (a comment sent again with the same text differs in its padding).
    std::string CommentSeen;
    int CommentSeenSlot = -1;
    // This workstation's hold on the signed-in student, a byte of the lock
    // file beside the record file: a second workstation signing the same
    // student in is told so. The system drops it when the program ends.
    std::unique_ptr<ByteLock> StudentClaim;
    // The student is signed in on another workstation and goes on here
    // without saving, so neither lesson overwrites the other's work.
    bool ReadOnlyLesson = false;

    // --- windows: empty while the window does not exist ---
    QPointer<TGameF> GameF;
    QPointer<TitleWindow> MainF;
    QPointer<::InstructionBox> InstructionBox;
    QPointer<::InstructionBox> HelpBox;
    QPointer<::InstructionBox> InputBox;
    QPointer<::InstructionBox> ItemInputBox;
    QPointer<::InstructionBox> TopicBox;
    QPointer<::InstructionBox> DraftBox;
    QPointer<::InstructionBox> ResumeBox;
    QPointer<::InstructionBox> HowToUseBox;
    QPointer<TopicPickerDialog> TopicPicker;
    QPointer<ListWorkspace> PreBox;
    QPointer<ListWorkspace> WritingNotepad;
    QPointer<ListWorkspace> ParagraphNotepad;
    QPointer<PublishingMenuWindow> PublishingMenu;
    QPointer<TextImportWindow> ImportForm;
    QPointer<SignInWindow> SignInForm;
    QPointer<NewStudentDialog> NewStudentForm;
    QPointer<TeacherCommentWindow> TeacherCommentBox;
    QPointer<RecordLocationDialog> RecordLocationForm;
    QPointer<NetworkWaitBox> NetWaitBox;
};

AppState& state();
// Replaces the state with a fresh one (tests).
void resetState();

}  // namespace vx
