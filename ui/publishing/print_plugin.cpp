// The printing plugin: the printer, the print dialog and the print job behind
// the program's PrintOutput interface. Built as a module of its own so that
// only a student who prints loads the printing libraries.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/publishing/print_job.h"
#include "ui/publishing/print_output.h"

namespace {

class PrinterOutput final : public vx::PrintOutput {
public:
    explicit PrinterOutput(const QString& docName) : printer_(QPrinter::HighResolution) { printer_.setDocName(docName); }

    bool hasQueue() override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

    int askCopies(QWidget* parent, int (*runner)(QPrintDialog& dialog)) override {
        QPrintDialog dialog(&printer_, parent);
        if (runner) return runner(dialog);
        if (dialog.exec() != QDialog::Accepted) return 0;
        return std::max(1, dialog.printer()->copyCount());
    }

    void toPdf(const QString& file) override {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(file);
    }

    void print(int copies, const vx::PrintContent& content, const vx::PrintJobObserver& observer) override {
        vx::printContent(printer_, copies, content, observer);
    }

private:
    QPrinter printer_;
};

}  // namespace

extern "C" Q_DECL_EXPORT vx::PrintOutput* vexumCreatePrintOutput(const QString& docName) {
    return new PrinterOutput(docName);
}
