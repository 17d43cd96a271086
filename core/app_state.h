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
#include "core/record_store.h"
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
    // The record file's counters and students, the signed-in student and
    // that student's record.
    RecordStore records;
    int RecordOpenError = 0;  // discovery's latest open: 0 = opened, else the system's error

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
