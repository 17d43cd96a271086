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

    // --- program ---
    std::string ProgramDir;  // ends in the path separator
    std::string ScriptBase;  // ProgramDir + fourth line of Title
    std::string RecordDir;
    std::string HelpFile;    // ProgramDir + "Davaruro.hlp"
    // The course's title: the caption of the program's own messages.
    std::string ApplicationTitle;
    std::vector<std::string> Arguments;  // command-line arguments after the program name

    // --- settings (Game.ini) ---
    bool SoundOn = true;
    bool GraphicsOn = true;
    bool AskAboutGraphics = true;
    bool AskAboutSound = true;
    bool AllowImport = false;
    bool SpellingCheck = false;
    std::string WordProcessor;
    std::string WordProcessorExtension;
    std::string SpellingStart;
    // Help for students who read or spell with difficulty; both on unless
    // Game.ini turns them off. Never written to a Game.ini the program creates.
    bool ReadAloud = true;            // "Multimedia", "Read Aloud"
    bool SpellingWhileTyping = true;  // "Spelling", "Check While Typing"
    std::string SpellingDictionary;   // "Spelling", "Dictionary": a name or a .dic path

    bool QuitOnTitleClose = false;
    std::unique_ptr<TFileU> TitleFile;
    bool GameStarted = false;
    bool Replaying = false;
    // The lesson's lists hold all the student's saved work: set once the
    // lesson has started afresh or its replay has ended. Until then a save
    // must not write the hold file, which would hold less than it does.
    bool LessonHoldsWork = false;

    // --- interpreter ---
    std::unique_ptr<TFileU> ScriptFile;
    std::unique_ptr<TFileU> TopicFile;
    std::string TopicFileName;
    std::string TopicText;
    std::string StepHelp;
    std::string Response;
    std::string TopicSentence;
    std::string SectionList;
    qint32 SectionStart = 0;
    int TopicCount = 0;
    // The review point: the first section line whose name holds "edit", the
    // topic cursor then, and Progress then. Empty until recorded.
    vx::SavedCursor ReviewScriptPos;
    vx::SavedCursor ReviewTopicPos;
    qint32 ReviewProgress = 0;
    // The paragraph-building steps: the pre box's caption, how many ideas
    // (and sentences) before Done is offered, the writing loop's directions
    // and help, and where the loop starts in the script and the topic file.
    std::string PreBoxTitle;
    int PreCount = 0;
    std::string PickDirections;
    std::string PickHelp;
    vx::SavedCursor LoopScriptPos;
    vx::SavedCursor LoopTopicPos;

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
