#include "ui/lesson/resume.h"

#include <memory>

#include "core/course_file.h"
#include "core/error.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/lesson/file_error_report.h"
#include "ui/lesson/interpreter.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_screens.h"
#include "ui/screens/messages.h"
#include "ui/records/network_wait_box.h"
#include "ui/screens/instruction_box.h"

namespace vx {

namespace {

std::unique_ptr<HoldReader>& holdHolder(Session& s) { return s.lesson.HoldFile; }

constexpr const char* ResumeQuestion = "To resume where you left off press OK. To begin again press Cancel.";

StudentRecord& record(Session& s) { return s.records.record(); }

void saveToRecordFile(Session& s) {
    if (s.saveRecord) {
        s.saveRecord();
        return;
    }
    std::unique_ptr<TRecFile> f = openRecordFile(s);
    if (!f || !f->isOpen()) return;
    s.records.saveStudent(*f);
    CloseRecordFile(*f);
}

}  // namespace

qint32 progress(Session& s) { return record(s).progress; }
void setProgress(Session& s, qint32 value) { record(s).progress = value; }
void setPT(Session& s, qint32 value) { record(s).positionTotal = value; }

HoldReader* holdFile(Session& s) { return holdHolder(s).get(); }

std::string currentHoldFilePath(Session& s) {
    const StudentRecord& r = record(s);
    return holdFileOfRecord(s.settings.RecordDir, r.holdFile, r.name, r.classCode);
}

void topicFileOpened(Session& s) {
    // A review point holds a cursor into the topic file of its time.
    s.lesson.ReviewScriptPos = SavedCursor();
    s.lesson.ReviewTopicPos = SavedCursor();
}

void topicFileClosed(Session& s) {
    topicFileOpened(s);
    // A new topic starts with empty lists.
    holdHolder(s).reset();
}

// While a replay catches up, the screens it opens and fills are neither
// shown nor painted: they appear once, as they stand when the student takes
// over. Showing, activating and painting every screen on the way took most
// of a resume's time, for screens nobody saw.
void holdScreens(Session& s, bool hold) {
    if (LessonWindow* game = s.screens.GameF) game->holdScreens(hold);
}

void showReplayScreens(Session& s) {
    closeBox(boxRef(s.screens, BoxRole::Resume));
    dropSpareInputBox(s.screens);
    holdScreens(s, false);
    CheckSpellingOfInputBoxes(s);
}

void endReplay(Session& s) {
    s.lesson.Replaying = false;
    s.lesson.LessonHoldsWork = true;
    showReplayScreens(s);
}

void replayPreBoxItems(Session& s, ItemList& ideas) {
    if (holdFile(s)) holdFile(s)->readPreBlock(ideas);
}

void replayListItems(Session& s, ItemList& list) {
    if (holdFile(s)) holdFile(s)->readListBlock(list);
}

namespace {

QString errorText(const VxError& e) { return QString::fromLocal8Bit(e.what()); }

// The file a record's hold file was saved in. Earlier versions named it in
// the record by its single-byte text but wrote it under that text's UTF-8
// form, or (where the record's path was cut) only by the joined name; such a
// file is still found, and the next save writes it where the record says.
std::string savedHoldFile(Session& s, const std::string& path) {
    if (fileEntryExists(path)) return path;
    const std::string folder = recordFolder(path);
    const std::string written = folder + pathBytes(toQt(path.substr(folder.size())));
    if (fileEntryExists(written)) return written;
    const std::string joined =
        joinedHoldFilePath(s.settings.RecordDir, record(s).name, record(s).classCode);
    return fileEntryExists(joined) ? joined : path;
}

// Cancel at the resume question throws the saved work away: asked once, as
// New Topic asks; No goes back to the question.
bool confirmStartAgain(Session& s) {
    return askConfirm(s.screens.GameF, QStringLiteral("Start again? The work you saved will be lost."),
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

void lessonStart(Session& s) {
    s.lesson.ScriptFile = std::make_unique<TFileU>(vx::systemStorage(), s.settings.ScriptBase + ".scr",
                                                    fileErrorReporter(s));
    setPT(s, qint32(s.lesson.ScriptFile->Size()));
    holdHolder(s).reset();
    s.lesson.Replaying = false;
    s.lesson.LessonHoldsWork = false;
    if (progress(s) != 0) {
        InstructionBox* box = createHelpLikeBox(s, BoxRole::Resume, QColor(128, 0, 128),
                                                "Resume where you left off", ResumeQuestion);
        setBoxColours(box, QColor(128, 0, 128), QColor(255, 255, 255));
        if (s.screens.GameF) {
            const QRect g = boxGeometry(box);
            setBoxGeometry(box, QRect((s.screens.GameF->width() - g.width()) / 2,
                                      (s.screens.GameF->clientHeight() - g.height()) / 3, g.width(), g.height()));
        }
        setStayOnTop(box);
        showCancelButton(box);
        s.lesson.StepHelp = "Canceling will lose all your progress on your paragraph to date. Pressing OK will let you "
                     "continue were you left off.";
        // Leaving now must write neither the record nor the hold file.
        s.records.holdSaving();
        QPointer<InstructionBox> resume(box);
        // Started with arguments, or with an import pending, the question
        // answers itself with OK.
        const auto answersItself = [&] { return !s.settings.Arguments.empty() || !s.screens.ImportForm.isNull(); };
        bool resumeWork = false;
        for (;;) {
            const Answer answer = LessonScreens(s).waitForQuestion(resume, answersItself);
            if (answer == Answer::Terminating) return;
            // A question that went away takes the work with it.
            if (!resume) break;
            if (answer == Answer::Ok) {
                resumeWork = true;
                break;
            }
            const bool again = confirmStartAgain(s);
            if (terminating()) return;
            if (again || !resume) break;
            showBoxText(resume, ResumeQuestion);
        }
        s.records.allowSaving();
        closeHelpBox(s.screens);
        if (resumeWork && resume) {
            showBoxText(resume, "Please wait...");
            try {
                holdHolder(s) = std::make_unique<HoldReader>(
                    HoldReader::open(vx::systemStorage(), savedHoldFile(s, currentHoldFilePath(s)),
                                     recordFolder(s.settings.RecordDir)));
            } catch (const VxError& e) {
                // Running on without the saved work would overwrite it at
                // the next save; keep it as it is and do not start.
                s.records.holdSaving();
                closeBox(boxRef(s.screens, BoxRole::Resume));
                showErrorMessage(s, errorText(e) +
                                 "\n\nThe lesson cannot be resumed. Your saved work has been left as it was.");
                return;
            }
            // "Please wait..." stays on the screen until the replay is done.
            if (resume) resume->repaint();
            holdScreens(s, true);
            s.lesson.Replaying = true;
        } else {
            record(s).paragraphFile.clear();
            closeBox(boxRef(s.screens, BoxRole::Resume));
            s.lesson.LessonHoldsWork = true;
        }
    } else {
        s.lesson.LessonHoldsWork = true;
    }
    Interpreter(s).RunScript();
    // A lesson that ended before its replay did still shows its window.
    holdScreens(s, false);
}

void saveProgress(Session& s) {
    const std::string path = currentHoldFilePath(s);
    record(s).holdFile = path;
    // Nobody signed in, the resume question open, or the student's lesson
    // running on another workstation: nothing is written.
    if (!s.records.saving() || s.records.readOnlyLesson) {
        closeWorkspaces(s);
        return;
    }
    HoldData data;
    data.topicFileName = s.lesson.TopicFileName;
    data.response = s.lesson.Response;
    data.topicSentence = s.lesson.TopicSentence;
    data.takeLists(s.lesson.paragraph);
    const bool holdsWork = s.lesson.LessonHoldsWork && !s.lesson.Replaying;
    closeWorkspaces(s);
    // The hold file first: a record whose Progress moved on must never point
    // past what the hold file holds, so a hold file that cannot be written
    // leaves the record as it was. Before the lesson has rebuilt the saved
    // work (a comment or question still open, a replay cut short) the old
    // hold file is the student's work and stays.
    if (holdsWork) {
        try {
            writeHoldFile(vx::systemStorage(), path, data);
        } catch (const VxError& e) {
            showErrorMessage(s, errorText(e) + "\n\nYour work could not be saved.");
            return;
        }
    }
    try {
        saveToRecordFile(s);
    } catch (const VxError& e) {
        showErrorMessage(s, errorText(e) + "\n\nYour progress could not be recorded.");
    }
}

}  // namespace vx
