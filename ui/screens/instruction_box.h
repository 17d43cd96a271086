#pragma once
// The box: every lesson window that shows a text, asks for a typed answer or
// waits for OK. One class serves every role (the session's InstructionBox,
// InputBox, ItemInputBox, HelpBox, HowToUseBox, TopicBox, ResumeBox,
// DraftBox); which role a box plays is which of those references points at it.
//
// A box counts as answered once its OK button is hidden (answered()). The
// student's OK, Done, Cancel, Enter and Escape and every close request lead
// there, and the box announces it with boxAnswered(); boxes that wait for
// answers are destroyed only by CloseBox.
//
// Geometry is the window's own (x, y, width, height include the caption bar
// and border, as the callers' layout rules count them); clientHeight() is the
// area inside.
#include <QColor>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <memory>
#include <string>

#include "ui/screens/screen_answer.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vx {
class KeyPreview;
struct Screens;
struct Session;
}  // namespace vx

// Memo: the box's text area. It counts its display lines and, when editable,
// refuses typing beyond its length limit.
// Designed name: TBoxMemo.
class InstructionText : public QTextEdit {
    Q_OBJECT
public:
    explicit InstructionText(QWidget* parent);
    // 0 = no limit.
    void setMaxLength(int characters) { maxLength_ = characters; }
    int maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    int room() const;
    int maxLength_ = 0;
};

// Designed name: TSectionsF1.
class InstructionBox : public QMdiSubWindow {
    Q_OBJECT
public:
    // Created inside the MDI area of the session's game window (when the
    // game window exists), visible, at the top left with its designed size.
    // The session's screens say which role the box plays; its lesson gives
    // the response the text may name.
    explicit InstructionBox(vx::Session& session, QWidget* parent = nullptr);
    ~InstructionBox() override;

    // --- components, named as the screens call them ---
    QWidget* client = nullptr;   // the area inside the border, box colour
    QFrame* Panel3 = nullptr;    // title strip, hidden unless a caller shows it
    QLabel* Image1 = nullptr;    //   its arrow
    QLabel* Label1 = nullptr;    //   its text
    QFrame* Panel2 = nullptr;    // left margin
    QFrame* Panel4 = nullptr;    // right margin
    InstructionText* Memo = nullptr;    // the text
    QFrame* Panel1 = nullptr;    // button bar
    QPushButton* PressB = nullptr;   // "&OK"
    QPushButton* DoneB = nullptr;    // "&Done", hidden
    QPushButton* CancelB = nullptr;  // "&Cancel", hidden

    // While false the student's close requests never destroy the box.
    bool CloseAllowed = false;

    // --- handlers ---
    void PressBClick();
    void DoneBClick();
    void CancelBClick();
    // Every key aimed at the box or one of its controls, before the control
    // sees it. True when it was used.
    bool FormKeyDown(QKeyEvent* event);
    void MemoEnter();

    // Which button answered the box; a close request answers it as Closed.
    enum class Reply { Ok, Done, Cancel, Closed };
    // Hides OK and calls off whatever waits on it (Review, New Topic, the
    // topic picker closing): okWithdrawn().
    void withdrawOk();

    // --- state the callers read ---
    // OK hidden: the box has been answered (by OK, Done, Cancel or a close).
    bool answered() const;
    // The text's lines as the box wrapped them for display, without an
    // empty last line (the draft's printout and the box's own sizing).
    QStringList displayLines();
    // The lines as they were put in (one per backslash-separated part).
    QStringList textLines() const;

    // --- appearance ---
    void setBoxColor(const QColor& color);
    void setTextColor(const QColor& color);
    QColor boxColor() const { return boxColor_; }
    QColor textColor() const { return textColor_; }
    // Box and text font size: 12 points as designed, 10 on a small game window.
    void setFontPoints(int points);
    int fontPoints() const { return fontPoints_; }
    // P: character height in pixels; the line step P + |P - S| and the spare
    // |P - S| that a box's height is built from (S the size in points).
    int charHeight() const;
    int lineStep() const;
    int spare() const;

    int clientHeight() const;
    int clientWidth() const;
    void setClientHeight(int height);
    // The frame around the client area: caption bar and borders.
    int frameExtraHeight() const;

    // Which role this box plays; an empty string for none.
    const char* roleName() const;

    vx::Session& session() const { return session_; }

signals:
    void boxAnswered(InstructionBox::Reply reply);
    void okWithdrawn();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void ShowBoxText(InstructionBox* box, const std::string& text);
    friend void MakeInputBox(InstructionBox* box);
    friend void CloseBox(InstructionBox* box);
    friend bool PutBoxAside(InstructionBox* box);
    friend void RenewBox(InstructionBox* box);
    void FormClose(QCloseEvent* event);
    void FormCreate();
    void clearRoleReferences();
    void layOutText();
    // At the top left with its designed size.
    void setDesignGeometry();
    bool onCaptionBar(const QPoint& pos) const;

    QColor boxColor_;
    QColor textColor_;
    int fontPoints_ = 12;
    bool memoEnterActive_ = true;
    // Depth of the box's own handlers on the stack: while one runs, closing
    // the box for good defers the destruction until it has returned.
    int handlerDepth_ = 0;
    bool deletePending_ = false;
    // Closing puts the box aside instead of destroying it (PutBoxAside).
    bool keepOnClose_ = false;
    // Set by the button handlers for the close that follows them.
    Reply reply_ = Reply::Closed;
    friend class HandlerScope;
    vx::Session& session_;
    vx::KeyPreview* keyPreview_ = nullptr;
};

// --- the operations the lesson, the lists and the publishing menu call ---

// Formats the text ("%S" stands for the box's lesson's Response, backslashes
// break lines), shows it, sizes the box to it and shows OK.
void ShowBoxText(InstructionBox* box, const std::string& text);
// Turns a freshly created box into an input box under the instruction box.
void MakeInputBox(InstructionBox* box);
// Gives the session's input boxes that exist the spell check, where they
// lack it.
void CheckSpellingOfInputBoxes(const vx::Session& session);
// Sizes the box so that its text area holds `lines` lines.
void SetBoxLines(InstructionBox* box, int lines);
// The typed text: the display lines joined, trimmed of blanks and control
// characters at both ends.
std::string GetInputText(InstructionBox* box);
// Puts a text into an input box as the program's own (not modified by the
// student), with the caret at its end and the focus in the text.
void SetInputText(InstructionBox* box, const std::string& text);
// Closes the box for good and destroys it; the role's reference is cleared.
void CloseBox(InstructionBox* box);
// Closes the box as CloseBox does, but keeps it, hidden and in no role, to be
// made new again by RenewBox. False (and the box destroyed) for a box that
// cannot be made new: one with a title strip, the spell check or a window
// state of its own.
bool PutBoxAside(InstructionBox* box);
// Makes a box put aside what a newly created box is, and shows it.
void RenewBox(InstructionBox* box);

namespace vx {
// The answer a box's reply gives a wait on it: a close answers as OK does.
Answer answerOf(InstructionBox::Reply reply);
// The game window is 648 pixels wide or less (a 640 x 480 screen): boxes and
// topic texts use 10-point type instead of 12.
bool smallGameWindow(const Screens& screens);
// Design font pixel height for a size in points at the designed 96 dots per
// inch, rounded as the layout rules count it.
int pointsToPixels(int points);
// The lines of a laid-out document as they wrap on screen, one entry per
// visual line; a block without a layout counts as one line of its text, and
// the empty line after a final newline is left out.
QStringList documentLines(const QTextDocument* document);
}  // namespace vx
