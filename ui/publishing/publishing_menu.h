#pragma once
// The publishing menu: the strip of buttons across the top of the game window
// at the end of every lesson, with the star that twinkles beside them.
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <string>

class QMdiSubWindow;
class QPrintDialog;
class QTimer;
class QToolButton;
class QLabel;

namespace vx {
struct Session;
}

// Designed name: TFPubF.
class PublishingMenuWindow : public QWidget {
    Q_OBJECT
public:
    // `session`: the lesson's, whose draft, record and game window the menu
    // works with; the menu registers there as PublishingMenu.
    explicit PublishingMenuWindow(vx::Session& session, QWidget* parent = nullptr);
    ~PublishingMenuWindow() override;

    // Client area at design size.
    static constexpr int DesignWidth = 632;
    static constexpr int DesignHeight = 71;
    static constexpr int ButtonWidth = 113;
    static constexpr int ButtonHeight = 25;
    static constexpr int FrameCount = 8;

    QToolButton* SaveB;
    QToolButton* PrintB;
    QToolButton* WordB;
    QToolButton* ReviewB;
    QToolButton* NewPB;
    QToolButton* HelpB;
    QToolButton* SpellB;
    QLabel* Image1;  // hidden: only marks where the star is drawn
    QTimer* StarT;

    // Index of the next star frame to draw, 0 to 7.
    int StarFrame = 0;
    // The frame painted by the last tick, -1 before the first one.
    int DrawnFrame = -1;
    // The frame painted by the last tick; null before the first one.
    const QPixmap& drawnStar() const { return drawn_; }

    void StarTTimer();
    void SaveBClick();
    void PrintBClick();
    void WordBClick();
    void SpellBClick();
    void ReviewBClick();
    void NewPBClick();
    void HelpBClick();

signals:
    // New Topic after the student said Yes: the lesson starts again.
    void newTopicRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    // The save step shared by Word Processor and Spell check. Empty when
    // the student cancelled and nothing is to be launched.
    QString EnsureParagraphSaved();
    void ShowProgramNotFound();
    // Starts the word processor on `file`, the menu taking no input meanwhile.
    bool LaunchWordProcessor(const QString& file);
    // The paragraph file the record names; none when the stored path fills
    // the record's field and may have been cut into the name of another file.
    std::string savedParagraphPath() const;

    vx::Session& session_;
    QPixmap drawn_;
};

namespace vx {

struct Screens;

// The paragraph file offered when the paragraph has not been saved yet: in the
// folder of the record file, named after the student and the class, with the
// word processor's extension.
QString DefaultParagraphFile(const Session& session);

// Writes the draft's text to `fileName` as plain single-byte text with CR LF
// line ends and one line break at the end, and records the name in the
// student's "WP" field first. Throws VxError when the file cannot be written.
void SaveParagraph(Session& session, const QString& fileName);

// Number of copies chosen in the print dialog, and the hook tests use to stand
// in for the dialog (return 0 for a cancelled dialog).
using PrintDialogRunner = int (*)(QPrintDialog& dialog);
void setPrintDialogRunner(PrintDialogRunner runner);
// Same for the save dialog (over the window asking): returns the chosen file
// name, empty when cancelled.
using SaveDialogRunner = QString (*)(QWidget* parent, const QString& initialName, const QString& defaultSuffix);
void setSaveDialogRunner(SaveDialogRunner runner);

// Whether the print system has a queue to print to; tests stand in for it.
using PrintQueueProbe = bool (*)();
void setPrintQueueProbe(PrintQueueProbe probe);

// The paragraph's name: the file it is saved to, or would be by default,
// without folder and extension. Print jobs carry it as their document name.
QString paragraphName(const Session& session);
// Where the printout goes as a PDF file when there is no printer: beside the
// paragraph file, under its name.
QString printoutPdfFile(const Session& session);

// The interpreter's publishing step: creates the publishing menu in the
// session's game window at left 0, top 0, `width` wide and 99 pixels high,
// shows it and sets PublishingMenu. Returns the menu.
PublishingMenuWindow* openPublishingMenu(Session& session, int width);
// Closes and destroys the menu if it is open; PublishingMenu becomes empty.
void closePublishingMenu(Screens& screens);

// Height of the menu's window in the game window.
constexpr int PublishingMenuHeight = 99;

}  // namespace vx
