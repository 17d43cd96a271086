#pragma once
// One reference per window role, empty while that window does not exist:
// creating a window sets its reference and its destruction clears it.
#include <QPointer>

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

class LessonWindow;

struct Screens {
    QPointer<LessonWindow> GameF;  // the game window
    QPointer<TitleWindow> MainF;
    QPointer<::InstructionBox> InstructionBox;
    QPointer<::InstructionBox> HelpBox;
    QPointer<::InstructionBox> InputBox;
    QPointer<::InstructionBox> ItemInputBox;
    QPointer<::InstructionBox> TopicBox;
    QPointer<::InstructionBox> DraftBox;
    QPointer<::InstructionBox> ResumeBox;
    QPointer<::InstructionBox> HowToUseBox;
    // While a replay catches up, every replayed answer opens an input box
    // and closes it again, unseen: one box serves them all, put aside when
    // closed and made new for the next. It goes when the screens show.
    QPointer<::InstructionBox> SpareInputBox;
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

}  // namespace vx
