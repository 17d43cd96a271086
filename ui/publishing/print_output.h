#pragma once
// One print: the printer, its dialog and the print job, behind an interface
// the printing plugin beside the program fills in. The plugin is loaded at the
// first print, so that a start (and a lesson nobody prints) never pays for the
// printing libraries. Header-only: the plugin needs nothing of the program
// beyond the printout's layout.
#include <QString>

#include "ui/publishing/printout.h"

class QPrintDialog;
class QWidget;

namespace vx {

class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // Whether the print system has a queue to print to.
    virtual bool hasQueue() = 0;
    // Shows the print dialog over `parent` (through `runner` when set, which
    // tests use to stand in for the student); the number of copies chosen, 0
    // when the dialog was cancelled.
    virtual int askCopies(QWidget* parent, int (*runner)(QPrintDialog& dialog)) = 0;
    // Sends the printout to a PDF file instead of a printer.
    virtual void toPdf(const QString& file) = 0;
    // Prints `content` `copies` times, each copy a print job of its own.
    // Throws VxError when the printer refuses.
    virtual void print(int copies, const PrintContent& content, const PrintJobObserver& observer) = 0;
};

}  // namespace vx

// The plugin's one entry point: a new print for a document of the given name
// (the name a print queue lists the job under), owned by the caller.
extern "C" {
using VexumCreatePrintOutput = vx::PrintOutput* (*)(const QString& docName);
}
#define VEXUM_PRINT_ENTRY "vexumCreatePrintOutput"
