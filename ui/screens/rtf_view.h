#pragma once
// Rich text read by core/rtf_reader.h, shown in a Qt text document.
#include <QTextCursor>

#include "core/rtf_reader.h"

class QTextDocument;

namespace vx {

// Inserts the paragraphs at the cursor: the first continues the cursor's
// block, each further one starts a block of its own. Every run keeps the
// cursor's character format and adds its bold, italic, underline and size.
void insertRtf(QTextCursor& cursor, const RtfDocument& document);

// Replaces the whole content of `target` with the document.
void setRtfDocument(QTextDocument* target, const RtfDocument& document);

}  // namespace vx
