#pragma once
// What the import asks of the title screen and the rich-text reader.
#include <QByteArray>
#include <QString>

namespace vx::importlink {

void showTitleScreen();
// Presses the title screen's Start once the current handler has returned.
void queueTitleStart();
// The plain text of a Rich Text Format document.
QString rtfPlainText(const QByteArray& bytes);

}  // namespace vx::importlink
