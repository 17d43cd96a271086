#pragma once
// The program's own message boxes: questions, messages and error reports,
// captioned as every window of the program.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace vx {

// A question with the caption "Confirm"; returns the button pressed
// (Escape or the close box count as the last button: No or Cancel).
QMessageBox::StandardButton askConfirm(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons);

// A message with an OK button and no icon; the program's title when no
// caption is given.
void tellStudent(QWidget* parent, const QString& text, const QString& caption = QString());

// The caption of the program's own messages.
QString programTitle();

// The program's error message for a failure of the platform.
void showErrorMessage(const QString& text);

}  // namespace vx
