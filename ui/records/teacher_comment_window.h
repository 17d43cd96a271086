#pragma once
// The teacher's comment for the student, shown once at sign-in.
#include <QWidget>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vx {
struct Screens;
}

// Designed name: TMemoF.
class TeacherCommentWindow : public QWidget {
    Q_OBJECT
public:
    // Registers in `screens` as the teacher's comment box.
    explicit TeacherCommentWindow(vx::Screens& screens, QWidget* parent = nullptr);
    ~TeacherCommentWindow() override;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

namespace vx {
// Shows the comment with the sign-in window of `screens` disabled and
// returns once the student has closed the comment window.
void ShowTeacherComment(Screens& screens, const std::string& comment);
}  // namespace vx
