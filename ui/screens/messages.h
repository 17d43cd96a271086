#pragma once
// The program's own message boxes: questions, messages and error reports,
// captioned as every window of the program.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace vx {

struct Session;

// A question with the caption "Confirm"; returns the button pressed
// (Escape or the close box count as the last button: No or Cancel).
QMessageBox::StandardButton askConfirm(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons);

// A message with an OK button and no icon; the program's title (that of
// `session`'s course) when no caption is given.
void tellStudent(const Session& session, QWidget* parent, const QString& text, const QString& caption = QString());

// The caption of the program's own messages: the title of the session's
// course once the title screen has read it.
QString programTitle(const Session& session);

// The program's error message for a failure of the platform, captioned with
// the program's title, or with `caption` where no session is at hand.
void showErrorMessage(const Session& session, const QString& text);
void showCaptionedErrorMessage(const QString& caption, const QString& text);

}  // namespace vx
