#pragma once
// The program's side of printing: the printing plugin found beside the
// program and loaded at the first print.
#include <QStringList>
#include <memory>

#include "ui/publishing/print_output.h"

namespace vx {

// A new print for a document named `docName`, or null when the printing
// plugin is not beside the program.
std::unique_ptr<PrintOutput> createPrintOutput(const QString& docName);

}  // namespace vx
