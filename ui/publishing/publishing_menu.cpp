#include "ui/publishing/publishing_menu.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "core/hold_file.h"
#include "core/paragraph_file.h"
#include "core/text.h"
#include "platform/launch.h"
#include "platform/regular_file.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "system/system_storage.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/messages.h"
#include "ui/publishing/draft_access.h"
#include "ui/publishing/lesson_link.h"
#include "ui/publishing/printing.h"

namespace vx {

namespace {

QString runSaveDialogForReal(QWidget* parent, const QString& initialName, const QString& defaultSuffix) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    // The dialog asks on its own before an existing file is replaced.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

// Null: the real print dialog, and the print system's own queues.
PrintDialogRunner printRunner = nullptr;
SaveDialogRunner saveRunner = runSaveDialogForReal;
PrintQueueProbe queueProbe = nullptr;

// The paragraph's file as it stands: the one saved to, else the default.
QString paragraphFile(const Session& session) {
    const std::string wp = draftaccess::paragraphPath(session.records);
    return wp.empty() ? DefaultParagraphFile(session) : pathText(wp);
}

}  // namespace

void setPrintDialogRunner(PrintDialogRunner runner) { printRunner = runner; }
// Null brings the real dialog back, so saveRunner can be called without a test. printRunner may
// stay null, as the print output then shows its own dialog.
void setSaveDialogRunner(SaveDialogRunner runner) { saveRunner = runner ? runner : runSaveDialogForReal; }
void setPrintQueueProbe(PrintQueueProbe probe) { queueProbe = probe; }

QString paragraphName(const Session& session) { return QFileInfo(paragraphFile(session)).completeBaseName(); }

QString printoutPdfFile(const Session& session) {
    const QFileInfo file(paragraphFile(session));
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".pdf");
}

QString DefaultParagraphFile(const Session& session) {
    return pathText(paragraphFilePath(session.settings.RecordDir, draftaccess::studentName(session.records),
                                      draftaccess::classCode(session.records),
                                      session.settings.WordProcessorExtension));
}

void SaveParagraph(Session& session, const QString& fileName) {
    // The record names the file before it is written, so that even a failed
    // save is retried under the same name.
    draftaccess::setParagraphPath(session.records, pathBytes(fileName));
    systemStorage().replaceWhole(pathBytes(fileName),
                                 paragraphFileBytes(fromQt(draftaccess::plainText(session.screens))));
}

PublishingMenuWindow* openPublishingMenu(Session& session, int width) {
    LessonWindow* game = session.screens.GameF;
    if (game == nullptr) return nullptr;
    closePublishingMenu(session.screens);
    auto* menu = new PublishingMenuWindow(session);
    QMdiSubWindow* window = game->mdiArea()->addSubWindow(
        menu, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Publishing menu"));
    window->setGeometry(0, 0, width, PublishingMenuHeight);
    window->show();
    return menu;
}

void closePublishingMenu(Screens& screens) {
    PublishingMenuWindow* menu = screens.PublishingMenu;
    if (menu == nullptr) return;
    QWidget* window = menu->parentWidget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        sub->close();
        delete sub;
    } else {
        menu->close();
        delete menu;
    }
}

}  // namespace vx

namespace {

QToolButton* makeButton(QWidget* parent, const QString& caption, const QString& tip, int left, int top,
                        const char* picture) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(vx::resourceIcon(QString::fromLatin1(picture)));
    button->setIconSize(QSize(16, 16));
    if (!tip.isEmpty()) button->setToolTip(tip);
    button->setGeometry(left, top, PublishingMenuWindow::ButtonWidth, PublishingMenuWindow::ButtonHeight);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    button->setFont(font);
    // Black captions while the button can be pressed; a disabled one keeps
    // the style's grey, or it looks enabled with only its picture greyed.
    QPalette p = button->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    button->setPalette(p);
    // A tool button takes focus only by Tab unless told otherwise; this lets a click give it the
    // focus too.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

PublishingMenuWindow::PublishingMenuWindow(vx::Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("PublishingMenu"));
    setWindowTitle(QStringLiteral("Publishing menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(DesignWidth, DesignHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(p);

    SaveB = makeButton(this, QStringLiteral("&Save"), QStringLiteral("Save"), 128, 8, "BTNSAVE");
    PrintB = makeButton(this, QStringLiteral("&Print"), QStringLiteral("Print"), 8, 40, "BTNPRINT");
    PrintB->setCheckable(true);
    WordB = makeButton(this, QStringLiteral("&Word Processor"), QStringLiteral("Move your paragraph to a word processor"),
                       128, 40, "BTNWORD");
    ReviewB = makeButton(this, QStringLiteral("&Review"), QString(), 8, 8, "BTNREVIEW");
    NewPB = makeButton(this, QStringLiteral("&New Topic"), QStringLiteral("Start a new topic"), 248, 8, "BTNNEWTOPIC");
    NewPB->setEnabled(false);
    HelpB = makeButton(this, QStringLiteral("&Help"), QString(), 248, 40, "BTNHELP");
    // Its letter is the game window's Help too; two buttons with one letter
    // would leave Alt+H pressing neither.
    HelpB->setShortcut(QKeySequence());
    Image1 = new QLabel(this);
    Image1->setGeometry(488, 0, 82, 58);
    Image1->hide();
    StarT = new QTimer(this);
    StarT->setInterval(500);
    SpellB = makeButton(this, QStringLiteral("Spell &check"), QStringLiteral("Spell check your paragraph"), 368, 24, "BTNSPELL");

    connect(StarT, &QTimer::timeout, this, &PublishingMenuWindow::StarTTimer);
    connect(SaveB, &QToolButton::clicked, this, &PublishingMenuWindow::SaveBClick);
    connect(PrintB, &QToolButton::clicked, this, &PublishingMenuWindow::PrintBClick);
    connect(WordB, &QToolButton::clicked, this, &PublishingMenuWindow::WordBClick);
    connect(SpellB, &QToolButton::clicked, this, &PublishingMenuWindow::SpellBClick);
    connect(ReviewB, &QToolButton::clicked, this, &PublishingMenuWindow::ReviewBClick);
    connect(NewPB, &QToolButton::clicked, this, &PublishingMenuWindow::NewPBClick);
    connect(HelpB, &QToolButton::clicked, this, &PublishingMenuWindow::HelpBClick);
    for (QToolButton* b : {SaveB, PrintB, WordB, ReviewB, NewPB, HelpB, SpellB}) b->installEventFilter(this);

    session_.screens.PublishingMenu = this;
    FormCreate();
    StarT->start();
}

PublishingMenuWindow::~PublishingMenuWindow() = default;

void PublishingMenuWindow::FormCreate() {
    StarFrame = 0;
    if (!vx::draftaccess::paragraphPath(session_.records).empty()) NewPB->setEnabled(true);
    if (!session_.settings.SpellingCheck) {
        SpellB->hide();
        Image1->move(Image1->x() - ButtonWidth, Image1->y());
    }
}

// No tick should ask for a repaint once the menu is closing.
void PublishingMenuWindow::FormClose() { StarT->stop(); }

void PublishingMenuWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void PublishingMenuWindow::keyPressEvent(QKeyEvent* event) {
    if (session_.screens.GameF && session_.screens.GameF->FormKeyDown(event)) return;
    QWidget::keyPressEvent(event);
}

bool PublishingMenuWindow::eventFilter(QObject* watched, QEvent* event) {
    // The game window sees every key first, also while a button has the focus.
    if (event->type() == QEvent::KeyPress && session_.screens.GameF) {
        if (session_.screens.GameF->FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PublishingMenuWindow::StarTTimer() {
    if (vx::terminating()) {
        StarT->stop();
        return;
    }
    DrawnFrame = StarFrame;
    // Each tick reads its own frame, with its silver, the transparent colour,
    // already cleared (resources/CMakeLists.txt): the menu holds one frame, not
    // all eight, and a frame is read in a few microseconds.
    drawn_ = vx::freshResourcePixmap(QStringLiteral("ZEB2%1").arg(StarFrame));
    update(Image1->x(), 0, Image1->width(), Image1->height());
    ++StarFrame;
    if (StarFrame == FrameCount) StarFrame = 0;
}

void PublishingMenuWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (drawn_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(Image1->x(), 0, drawn_);
}

std::string PublishingMenuWindow::savedParagraphPath() const {
    const std::string wp = vx::draftaccess::paragraphPath(session_.records);
    return wp.size() >= vx::MaxStoredPath ? std::string() : wp;
}

void PublishingMenuWindow::SaveBClick() {
    const QString suffix = vx::toQt(session_.settings.WordProcessorExtension);
    const std::string wp = savedParagraphPath();
    const QString initial = wp.empty() ? vx::DefaultParagraphFile(session_) : vx::pathText(wp);
    const QString chosen = vx::saveRunner(this, initial, suffix);
    if (chosen.isEmpty()) return;
    vx::SaveParagraph(session_, chosen);
    NewPB->setEnabled(true);
}

QString PublishingMenuWindow::EnsureParagraphSaved() {
    const std::string wp = savedParagraphPath();
    if (wp.empty()) {
        const QString name = vx::DefaultParagraphFile(session_);
        vx::SaveParagraph(session_, name);
        NewPB->setEnabled(true);
        return name;
    }
    const QString name = vx::pathText(wp);
    // A link planted where the paragraph was saved is not the student's
    // paragraph: it is replaced by a fresh save, never handed on.
    if (!QFileInfo::exists(name) || vx::leadsOutside(wp, vx::recordFolder(session_.settings.RecordDir))) {
        vx::SaveParagraph(session_, name);
        NewPB->setEnabled(true);
        return name;
    }
    const QString question = QStringLiteral("Overwrite \"%1?\"").arg(QFileInfo(name).fileName());
    switch (vx::askConfirm(this, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        vx::SaveParagraph(session_, name);
        NewPB->setEnabled(true);
        return name;
    case QMessageBox::No:
        return name;
    default:
        vx::tellStudent(session_, this, QStringLiteral("You can use the save button to change save your paragraph under a new name."));
        return QString();
    }
}

void PublishingMenuWindow::ShowProgramNotFound() {
    vx::tellStudent(session_, this, vx::toQt(session_.settings.WordProcessor), QStringLiteral("Program not found"));
}

bool PublishingMenuWindow::LaunchWordProcessor(const QString& file) {
    // Finding the program that opens the file asks the desktop and lets
    // events run meanwhile: a second press must not start a second one.
    QPointer<PublishingMenuWindow> self(this);
    setEnabled(false);
    const bool started = vx::LaunchWordProcessor(vx::toQt(session_.settings.WordProcessor), file);
    if (self) setEnabled(true);
    return started;
}

void PublishingMenuWindow::WordBClick() {
    const QString file = EnsureParagraphSaved();
    if (file.isEmpty()) return;
    if (!LaunchWordProcessor(file)) {
        ShowProgramNotFound();
        return;
    }
    // Ends the lesson as Exit does: progress saved, the word processor stays.
    // The student is told first, so the program's going is no surprise.
    QPointer<PublishingMenuWindow> self(this);
    vx::tellStudent(session_, this, QStringLiteral("Your paragraph is being opened in the word processor. Vexum will now close."));
    if (!self || vx::terminating()) return;
    if (session_.screens.GameF) session_.screens.GameF->close();
}

void PublishingMenuWindow::SpellBClick() {
    if (session_.settings.SpellingStart.empty()) {
        vx::tellStudent(session_, this, QStringLiteral("Spell check option is not configured."));
        return;
    }
    const QString file = EnsureParagraphSaved();
    if (file.isEmpty()) return;
    const vx::WindowRef before = vx::foregroundWindow();
    if (!LaunchWordProcessor(file)) {
        ShowProgramNotFound();
        return;
    }
    QPointer<PublishingMenuWindow> self(this);
    vx::WaitForOtherForeground(before);
    if (vx::terminating()) return;
    if (self) self->setEnabled(false);
    if (session_.screens.GameF) session_.screens.GameF->setEnabled(false);
    vx::processPendingEvents();
    if (!vx::SendMenuKeys(session_.settings.SpellingStart)) {
        vx::tellStudent(session_, nullptr, QStringLiteral("The spell checker could not be opened: this desktop does not let the "
                                                "program type into the word processor. Your paragraph is open in it."));
    }
    if (session_.screens.GameF) session_.screens.GameF->close();
}

void PublishingMenuWindow::PrintBClick() {
    // The name a print queue lists the job under.
    std::unique_ptr<vx::PrintOutput> output = vx::createPrintOutput(vx::paragraphName(session_));
    if (!output) {
        // The click has pressed the button already.
        PrintB->setChecked(false);
        vx::tellStudent(session_, this, QStringLiteral("Printing is not available: the program's printing part is missing. "
                                             "You can save your paragraph instead."));
        return;
    }
    PrintB->setChecked(true);
    int copies = 0;
    if (vx::queueProbe ? vx::queueProbe() : output->hasQueue()) {
        copies = output->askCopies(this, vx::printRunner);
    } else {
        // The print dialog would offer only a PDF file, in a place of its own
        // choosing; the student is told why and picks the place.
        QPointer<PublishingMenuWindow> self(this);
        vx::tellStudent(session_, this, QStringLiteral("No printer is set up on this computer. You can save the printout as a "
                                             "PDF file instead."));
        if (!self) return;
        const QString pdf = vx::saveRunner(this, vx::printoutPdfFile(session_), QStringLiteral("pdf"));
        if (!pdf.isEmpty()) {
            output->toPdf(pdf);
            copies = 1;
        }
    }
    if (copies > 0) {
        try {
            output->print(copies, vx::currentPrintContent(session_), vx::printJobObserver());
        } catch (...) {
            PrintB->setChecked(false);
            throw;
        }
    }
    PrintB->setChecked(false);
}

void PublishingMenuWindow::NewPBClick() {
    StarT->stop();
    if (vx::askConfirm(this, QStringLiteral("Are you sure you want to start again?"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    vx::draftaccess::setParagraphPath(session_.records, std::string());
    emit newTopicRequested();
}

void PublishingMenuWindow::ReviewBClick() { vx::lessonlink::review(session_.screens); }

void PublishingMenuWindow::HelpBClick() {
    // Two backslashes: the box's mark for a line break between the pieces.
    static const char* const pieces[] = {
        "Congratulations! You have finished your paragraph.",
        "If you would like to review the editing questions again, press the Review button.",
        "If you would like to print your paragraph, press the Print button.",
        "If you wish to save your paragraph, press the Save button.",
        "If you wish to move your paragraph to a word processor to enhance it further, press the Word Processor "
        "button.",
        "If you wish to start a new paragraph on another topic, press the New Topic button. Note: you must first "
        "save your paragraph to enable this button.",
        "If you wish to end this program, press the Exit button (on the top bar with a picture of a door).",
    };
    std::string text;
    for (const char* piece : pieces) {
        if (!text.empty()) text += "\\\\";
        text += piece;
    }
    vx::lessonlink::showHowToUse(session_, text);
}
