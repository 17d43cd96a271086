#include "ui/publishing/import_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "core/error.h"
#include "core/text.h"
#include "core/text_split.h"
#include "platform/launch.h"
#include "platform/regular_file.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "system/system_storage.h"
#include "ui/session/session.h"
#include "ui/screens/messages.h"
#include "ui/publishing/draft_access.h"
#include "ui/publishing/text_error_dialog.h"
#include "ui/screens/rtf_view.h"

namespace vx {

QStringList importFilters() {
    return {QStringLiteral("Text files (TXT) (*.txt)"), QStringLiteral("Documents (DOC) (*.doc)"),
            QStringLiteral("Rich Text Format (RTF) (*.rtf)")};
}

namespace {

QString chooseForReal(QWidget* parent, const QString& folder, const QString& defaultSuffix) {
    QFileDialog dialog(parent, QStringLiteral("Import Text file"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(importFilters());
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

ImportFileChooser chooser = chooseForReal;

bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

// On X11 copied text stays with the program that copied it and goes when
// that program ends; with no clipboard manager running, the word processor's
// closing would take the student's copy with it. So text another program puts
// on the clipboard is taken over at once and held by this one.
void holdCopiedText() {
    static bool holding = false;  // taking the text over changes the clipboard too
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (holding || clipboard->ownsClipboard() || !clipboardHasText()) return;
    const QString text = clipboard->text();
    if (text.isEmpty()) return;
    holding = true;
    clipboard->setText(text);
    holding = false;
}

QString recordFolder(const Settings& settings) {
    const std::string& dir = settings.RecordDir;
    const size_t slash = dir.rfind('/');
    // Before the first sign-in no record folder is known yet: the student's
    // own folder is where a paragraph written elsewhere is most likely kept,
    // rather than whatever folder the program happened to be started in.
    if (slash == std::string::npos) return QDir::homePath() + QLatin1Char('/');
    return toQt(dir.substr(0, slash + 1));
}

// What the student is told when the clipboard's text had to be shortened.
QString clipboardCutNotice(ClipboardText::Cut cut) {
    const QString start = QStringLiteral("The text on the clipboard is too long to import in full. ");
    switch (cut) {
    case ClipboardText::AtSentence:
        return start + QStringLiteral("Only its beginning, up to the end of the last whole sentence that fits, "
                                      "will be imported.");
    case ClipboardText::AtBlank:
        return start + QStringLiteral("Only its beginning, up to the last whole word that fits, will be imported.");
    default:
        return start + QStringLiteral("Only its first %1 characters will be imported.").arg(MaxClipboardText);
    }
}

}  // namespace

void setImportFileChooser(ImportFileChooser c) { chooser = c ? c : chooseForReal; }

TextImportWindow* openImportWindow(Session& session) {
    if (TextImportWindow* open = session.screens.ImportForm) {
        open->show();
        return open;
    }
    auto* form = new TextImportWindow(session);
    form->show();
    return form;
}

}  // namespace vx

TextImportWindow::TextImportWindow(vx::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Import text file"));
    setWindowIcon(vx::resourceIcon(QStringLiteral("WRITE")));
    resize(435, 300);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    BitBtn1 = new QPushButton(QStringLiteral("&Import"), Panel1);
    BitBtn1->setGeometry(8, 8, 75, 25);
    BitBtn1->setToolTip(QStringLiteral("Import text from a file"));
    BitBtn1->setIcon(vx::resourceIcon(QStringLiteral("BTNIMPORT")));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), Panel1);
    BitBtn2->setGeometry(168, 8, 75, 25);
    BitBtn2->setIcon(vx::resourceIcon(QStringLiteral("BTNCANCEL")));
    ClipB = new QPushButton(QStringLiteral("Clip&board "), Panel1);
    ClipB->setGeometry(88, 8, 75, 25);
    ClipB->setToolTip(QStringLiteral("Import text from Clipboard"));
    ClipB->setIcon(vx::resourceIcon(QStringLiteral("BTNCLIP")));
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    // Lines break only between words: the sentence splitter joins the pieces
    // of a line with one blank.
    RichEdit1->setWordWrapMode(QTextOption::WordWrap);
    connect(BitBtn1, &QPushButton::clicked, this, &TextImportWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TextImportWindow::BitBtn2Click);
    connect(ClipB, &QPushButton::clicked, this, &TextImportWindow::ClipBClick);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(435 / 2, 300 / 2));
    session_.screens.ImportForm = this;
    ClipB->setEnabled(vx::clipboardHasText());
}

TextImportWindow::~TextImportWindow() = default;

bool TextImportWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
        Panel1->setGeometry(0, 0, width(), 41);
        RichEdit1->setGeometry(0, 41, width(), height() - 41);
    }
    return QWidget::event(e);
}

void TextImportWindow::FormActivate() { ClipB->setEnabled(vx::clipboardHasText()); }

void TextImportWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    emit left();
}

void TextImportWindow::BitBtn2Click() { close(); }

void TextImportWindow::setButtonsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(BitBtn1),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(ClipB)})
        w->setEnabled(enabled);
}

bool TextImportWindow::viewHasLines() const { return !RichEdit1->document()->isEmpty(); }

void TextImportWindow::loadFile(const QString& path) {
    // A named pipe or a device chosen in the dialog is refused, not waited on.
    QByteArray bytes;
    std::string error;
    if (!vx::readRegularFile(vx::pathBytes(path), bytes, error))
        throw vx::VxError("Unable to read " + vx::pathBytes(path) + ": " + error);
    // Rich Text Format shows formatted, anything else as plain text.
    bool replaced = false;
    if (bytes.startsWith("{\\rtf")) {
        vx::setRtfDocument(RichEdit1->document(), vx::parseRtf(bytes));
    } else {
        const vx::ImportedText text = vx::plainFileText(bytes);
        RichEdit1->setPlainText(text.text);
        replaced = text.replaced;
    }
    RichEdit1->moveCursor(QTextCursor::Start);
    vx::processPendingEvents();
    if (replaced) vx::tellStudent(session_, this, vx::replacedCharactersNotice());
}

void TextImportWindow::BitBtn1Click() {
    const QString path =
        vx::chooser(this, vx::recordFolder(session_.settings), vx::toQt(session_.settings.WordProcessorExtension));
    if (path.isEmpty()) return;
    loadFile(path);
    if (!vx::IsPlainText(vx::systemStorage(), path)) {
        Conversion(path);
        return;
    }
    if (!viewHasLines()) return;
    if (SplitSentences()) Confirmation();
}

void TextImportWindow::Conversion(const QString& path) {
    QPointer<TextImportWindow> self(this);
    setButtonsEnabled(false);
    QPointer<TextErrorDialog> help(new TextErrorDialog);
    help->show();
    QApplication::beep();
    vx::waitWhile([&] { return help && !help->okPressed() && !help->cancelPressed(); });
    bool importClipboard = false;
    if (help && help->okPressed() && self) {
        const vx::WindowRef before = vx::foregroundWindow();
        if (!vx::LaunchWordProcessor(vx::toQt(session_.settings.WordProcessor), path)) {
            vx::tellStudent(session_, this, vx::toQt(session_.settings.WordProcessor), QStringLiteral("Program not found"));
        } else {
            RichEdit1->clear();
            RichEdit1->append(QStringLiteral("Waiting for word processor to close."));
            const QMetaObject::Connection watch =
                connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [] { vx::holdCopiedText(); });
            struct Unwatch {
                QMetaObject::Connection c;
                ~Unwatch() { QObject::disconnect(c); }
            } unwatch{watch};
            vx::WaitForOtherForeground(before);
            const vx::WindowRef wordProcessor = vx::foregroundWindow();
            vx::DesktopWindows& desktop = vx::desktopWindows();
            // The word processor's window closing sends this program nothing,
            // so it is looked for again every tenth of a second. Where other
            // programs' windows cannot be seen, the student coming back to
            // this program stands for the word processor having closed.
            auto stillOpen = [&] {
                if (const std::optional<bool> open = desktop.exists(wordProcessor)) return *open;
                return QGuiApplication::applicationState() != Qt::ApplicationActive;
            };
            while (!vx::terminating() && help && !help->cancelPressed() && stillOpen()) {
                if (desktop.knowsWindows()) help->raise();
                vx::pauseEvents(100);
            }
            if (help && help->cancelPressed()) {
                desktop.requestClose(wordProcessor);
            } else if (self && help) {
                RichEdit1->clear();
                if (vx::clipboardHasText()) importClipboard = true;
                else RichEdit1->append(QStringLiteral("No text is in the clipboard."));
            }
        }
    }
    if (help) {
        help->CloseAllowed = true;
        help->close();
        delete help.data();
    }
    if (!self) return;
    setButtonsEnabled(true);
    vx::processPendingEvents();
    if (importClipboard) QTimer::singleShot(0, this, &TextImportWindow::ClipBClick);
}

void TextImportWindow::ClipBClick() {
    const vx::ClipboardText clip = vx::cutClipboardText(QGuiApplication::clipboard()->text());
    const vx::ImportedText held = vx::singleByteText(clip.text);
    const QString& text = held.text;
    // The clipboard's text takes the place of the first line, which is empty
    // or one of this window's notices.
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    RichEdit1->moveCursor(QTextCursor::Start);
    vx::processPendingEvents();
    if (!viewHasLines()) return;
    if (!SplitSentences()) return;
    // Said before the confirmation, so that the student knows what the
    // question is about.
    if (clip.cut != vx::ClipboardText::Whole) vx::tellStudent(session_, this, vx::clipboardCutNotice(clip.cut));
    if (held.replaced) vx::tellStudent(session_, this, vx::replacedCharactersNotice());
    Confirmation();
}

bool TextImportWindow::SplitSentences() {
    std::vector<std::string> lines;
    for (const QString& line : vx::draftaccess::displayLinesOf(RichEdit1)) lines.push_back(vx::fromQt(line));
    vx::SentenceSplit split = vx::splitSentences(lines);
    SentenceList = std::move(split.sentences);
    if (!split.ok) {
        vx::tellStudent(session_, this, QStringLiteral("Unable to import file"));
        return false;
    }
    return true;
}

void TextImportWindow::Confirmation() {
    if (vx::askConfirm(this, QStringLiteral("Import this file?"), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes) {
        close();
        return;
    }
    // Stays in existence, hidden: the sign-in and the lesson start see that
    // an import is pending.
    hide();
    emit confirmed();
}
