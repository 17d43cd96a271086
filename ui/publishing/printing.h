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

// Folders searched for the plugin in place of the program's own (the
// program's folder, then ../lib/vexum beside it); tests point it at the
// built program's folder. Empty restores the default.
void setPrintPluginDirs(const QStringList& dirs);

}  // namespace vx
