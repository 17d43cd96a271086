#pragma once
// The print job itself: the laid-out printout painted on a printer. Built into
// the printing plugin, so that only a student who prints loads the printing
// libraries.
#include "ui/publishing/printout.h"

namespace vx {

// Prints `content` on `printer`, each copy as a print job of its own;
// `observer` (when set) sees each job before it begins. Throws VxError when
// the printer refuses.
void printContent(QPrinter& printer, int copies, const PrintContent& content, const PrintJobObserver& observer = {});

}  // namespace vx
