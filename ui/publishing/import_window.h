#pragma once
// The import window: a paragraph written elsewhere (a text file, a document
// or the clipboard) is shown, split into sentences and, once confirmed,
// brought into the lesson at its editing questions.
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QPushButton;
class QTextEdit;

namespace vx {
struct Session;
}

// Designed name: TIMain.
class TextImportWindow : public QWidget {
    Q_OBJECT
public:
    // `session`: where the window registers as the pending import, whose
    // record folder and word processor it uses.
    explicit TextImportWindow(vx::Session& session, QWidget* parent = nullptr);
    ~TextImportWindow() override;

    QFrame* Panel1;
    QTextEdit* RichEdit1;
    QPushButton* BitBtn1;  // Import from a file
    QPushButton* BitBtn2;  // Cancel
    QPushButton* ClipB;    // Import from the clipboard

    // One sentence per entry; an empty entry is a paragraph break.
    std::vector<std::string> SentenceList;

    void BitBtn1Click();
    void ClipBClick();
    void BitBtn2Click();

    // Fills SentenceList from the view's display lines. False (after the
    // message "Unable to import file") when a sentence is too long.
    bool SplitSentences();

signals:
    // Closed: whoever opened the window comes back.
    void left();
    // The student confirmed the import: the window stays in existence,
    // hidden, so the sign-in and the lesson start see the import pending;
    // whoever opened it goes on to the sign-in.
    void confirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormActivate();
    void loadFile(const QString& path);
    void Conversion(const QString& path);
    void Confirmation();
    void setButtonsEnabled(bool enabled);
    bool viewHasLines() const;

    vx::Session& session_;
};

namespace vx {

// The title screen's "Import": opens the import window as the session's
// ImportForm, or shows the one already open. Returns the window.
TextImportWindow* openImportWindow(Session& session);

// Stands in for the open dialog in tests: gets the window asking, the
// initial folder and the default extension, returns the chosen file or an
// empty string.
using ImportFileChooser = QString (*)(QWidget* parent, const QString& folder, const QString& defaultSuffix);
void setImportFileChooser(ImportFileChooser chooser);

// The open dialog's filters, in order.
QStringList importFilters();

}  // namespace vx
