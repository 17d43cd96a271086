/*
 * Builds a tabbed chooser window inside the game's MDI area and reports the chosen topic's file
 * name to the lesson. LoadTopics lists the topic files and hands each one's first two lines to
 * addTopicPage, which fills the page that BitBtn1Click later reads by tab index, so pages_ and the
 * tabs must keep the same order. Keys arrive through the key preview in FormKeyDown, and focus
 * changes of the topic texts through eventFilter. Closing goes through FormClose, which
 * unregisters the window from the session before it is deleted.
 */
#include "ui/screens/topic_picker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/course_file.h"
#include "core/text.h"
#include "platform/fonts.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "system/system_storage.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/key_preview.h"
#include "ui/screens/workspace_boxes.h"

namespace {

// The size inside the frame; the constructor adds the frame's margins to it.
constexpr int DesignClientWidth = 492;
constexpr int DesignClientHeight = 311;
constexpr int HelpBoxWidth = 600;

// Without a picture in the resources the button shows its text alone.
QPushButton* stripButton(const QString& text, const char* picture, const QRect& geometry, QWidget* strip) {
    auto* b = new QPushButton(text, strip);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    const QIcon icon = vx::resourceIcon(QString::fromLatin1(picture));
    if (!icon.isNull()) b->setIcon(icon);
    return b;
}

}  // namespace

TopicPickerDialog::TopicPickerDialog(vx::Session& session, vx::FileErrorReporter reportFileError, QWidget* parent)
    : QMdiSubWindow(parent), session_(session), reportFileError_(std::move(reportFileError)) {
    auto* client = new QWidget;
    client->setFont(vx::designFont("MS Sans Serif", 11, false));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QFrame;
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(5, 5, 5, 5);
    PageControl1 = new QTabWidget;
    inner->addWidget(PageControl1);
    column->addWidget(Panel1, 1);

    Panel2 = new QFrame;
    Panel2->setFixedHeight(28);
    BitBtn1 = stripButton(QStringLiteral("&Yes"), "BTNOK", QRect(8, 0, 75, 25), Panel2);
    // Outside a QDialog this does not make Enter press the button; FormKeyDown does that.
    BitBtn1->setDefault(true);
    BitBtn2 = stripButton(QStringLiteral("Hel&p on topic"), "BTNHELP", QRect(88, 0, 97, 25), Panel2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    column->addWidget(Panel2);
    setWidget(client);

    // The designed first page; the others come with their topic files.
    pages_.push_back(makePage());

    // In the MDI area it is given, else in the game window's.
    if (auto* area = qobject_cast<QMdiArea*>(parent)) area->addSubWindow(this);
    else if (!mdiArea())
        if (vx::LessonWindow* game = session_.screens.GameF) game->mdiArea()->addSubWindow(this);
    // Dialog border without system menu or close button.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // QMdiSubWindow builds a menu of its own, with Close in it, so it has to be taken away
    // explicitly.
    setSystemMenu(nullptr);
    // FormClose deletes the picker itself, through deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Pick a topic"));
    // With margins of 4 on the left and right, the width becomes 492 + 4 + 4 = 500.
    const QMargins m = contentsMargins();
    resize(DesignClientWidth + m.left() + m.right(), DesignClientHeight + m.top() + m.bottom());

    keyPreview_ = new vx::KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
    session_.screens.TopicPicker = this;
    show();
}

// FormClose may have cleared the reference long before this runs, and another picker may be
// registered by then; only a reference to this one is cleared.
TopicPickerDialog::~TopicPickerDialog() {
    if (session_.screens.TopicPicker.data() == this) session_.screens.TopicPicker = nullptr;
}

// Adds the tab as well as building the page; the caller must append the result to pages_ so that
// both stay in step. The text gets the current pagePoints_, so pages made after setPageFontSize
// match the earlier ones.
TopicPickerDialog::TopicPage TopicPickerDialog::makePage() {
    TopicPage p;
    p.page = new QWidget;
    p.page->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(p.page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    p.nameLabel = new QLabel(p.page);
    p.nameLabel->hide();
    p.helpLabel = new QLabel(p.page);
    p.helpLabel->hide();
    p.memo = new QTextEdit;
    p.memo->setReadOnly(true);
    p.memo->setFrameStyle(QFrame::NoFrame);
    p.memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.memo->setFont(vx::designFont("MS Sans Serif", vx::pointsToPixels(pagePoints_), true));
    QPalette palette = p.memo->palette();
    // All three groups are set, or the text could change colours when the window is inactive.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    p.memo->setPalette(palette);
    p.memo->installEventFilter(this);
    p.margin = new QFrame;
    p.margin->setFixedWidth(8);
    // A plain frame paints its Window colour only with this on; the strip then looks like a left
    // margin of the white text.
    p.margin->setAutoFillBackground(true);
    QPalette white = p.margin->palette();
    white.setColor(QPalette::Window, Qt::white);
    p.margin->setPalette(white);
    row->addWidget(p.margin);
    row->addWidget(p.memo, 1);
    PageControl1->addTab(p.page, QStringLiteral("Topic %1").arg(PageControl1->count() + 1));
    return p;
}

// Pages missing before n are created empty: with one page, n = 3 adds two, and page 2 has no file
// name until it is filled. An n already in use overwrites that page.
void TopicPickerDialog::addTopicPage(int n, const std::string& fileName, const std::string& topicText,
                             const std::string& helpLine) {
    if (n < 1) return;
    while (int(pages_.size()) < n) pages_.push_back(makePage());
    // Taken only after the loop, since push_back can move the pages.
    TopicPage& p = pages_[size_t(n - 1)];
    p.fileName = fileName;
    p.topicText = topicText;
    p.helpLine = helpLine;
    p.nameLabel->setText(QFile::decodeName(QByteArray::fromStdString(fileName)));
    p.helpLabel->setText(vx::toQt(helpLine));
    p.memo->setPlainText(vx::toQt(topicText));
}

// With no topic files the first page stays empty and the result is 0. File names are appended to
// ProgramDir as it stands, so it must end with a separator.
int TopicPickerDialog::LoadTopics() {
    const std::string& dir = session_.settings.ProgramDir;
    int n = 0;
    for (const std::string& name : vx::topicFileNames(dir)) {
        TFileU topic(vx::systemStorage(), dir + name, reportFileError_);
        const std::string text = topic.CurrentLine();
        const std::string help = topic.NextLine();
        // substr(1) throws on an empty string, hence the test; "?abc" becomes "abc".
        addTopicPage(++n, name, text, help.empty() ? help : help.substr(1));
    }
    return n;
}

void TopicPickerDialog::setPageFontSize(int points) {
    pagePoints_ = points;
    for (TopicPage& p : pages_) p.memo->setFont(vx::designFont("MS Sans Serif", vx::pointsToPixels(points), true));
}

void TopicPickerDialog::bringToFront() {
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    raise();
    PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
}

// --- handlers ---------------------------------------------------------------

void TopicPickerDialog::BitBtn1Click() {
    const int index = PageControl1->currentIndex();
    // A page without a topic file cannot be chosen: Yes then neither signals nor closes.
    if (index < 0 || index >= int(pages_.size()) || pages_[size_t(index)].fileName.empty()) return;
    // Must come before close(), which clears the session's reference and so ends the lesson's
    // wait; the answer has to be there first.
    emit topicChosen(pages_[size_t(index)].fileName);
    close();
}

void TopicPickerDialog::BitBtn2Click() {
    vx::Session& s = session_;
    if (s.screens.HelpBox) {
        s.screens.HelpBox->close();
        // Handling events here can run other handlers, even ones that close the picker; the steps
        // below use only `s` and the new box, not the picker's members.
        vx::processPendingEvents();
    }
    auto* help = new InstructionBox(s);
    s.screens.HelpBox = help;
    help->setBoxColor(QColor(255, 255, 0));
    help->setWindowTitle(QStringLiteral("Help"));
    help->resize(HelpBoxWidth, help->height());
    help->setTextColor(Qt::black);
    ShowBoxText(help, s.lesson.StepHelp);
    // The box may have gone while its text was being shown, so it is moved only if the session
    // still refers to one.
    if (!s.screens.HelpBox) return;
    // Centred, using the height the box has after its text is set: in a game window 1000 wide, x
    // is (1000 - 600) / 2 = 200.
    help->move((vx::gameWidth(s.screens) - help->width()) / 2,
               (vx::gameClientHeight(s.screens) - help->height()) / 2);
}

void TopicPickerDialog::Memo1Enter() {
    // The topic text never keeps the focus: Enter must reach Yes.
    if (QWidget* page = PageControl1->currentWidget()) page->setFocus(Qt::OtherFocusReason);
}

bool TopicPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (const TopicPage& p : pages_)
            if (watched == p.memo) {
                Memo1Enter();
                break;
            }
    // The event is passed on even after the focus has moved; the base class also needs its own
    // filtering.
    return QMdiSubWindow::eventFilter(watched, event);
}

bool TopicPickerDialog::FormKeyDown(QKeyEvent* event) {
    // The game window gets first refusal of each key; what it takes never reaches the pages or
    // buttons.
    if (vx::passKeyToGameWindow(session_.screens, event)) return true;
    // The pages are the picker's list: Up and Down walk it as Left and Right
    // do, Home and End go to its ends, wherever the focus is in the picker.
    if (event->modifiers() == Qt::NoModifier && PageControl1->count() > 0) {
        const int at = PageControl1->currentIndex();
        // -1 means the key does not move between pages. At an end the move is clamped but still
        // counts as handled: with 3 pages, Down on index 2 gives min(2, 3) = 2.
        int to = -1;
        switch (event->key()) {
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = PageControl1->count() - 1; break;
        case Qt::Key_Up: to = std::max(0, at - 1); break;
        case Qt::Key_Down: to = std::min(PageControl1->count() - 1, at + 1); break;
        default: break;
        }
        if (to >= 0) {
            PageControl1->setCurrentIndex(to);
            return true;
        }
    }
    // Kept outside the modifier test above, as Enter on the keypad carries a modifier of its own.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses a focused "Help on topic", else Yes, the default.
        if (QApplication::focusWidget() == BitBtn2) BitBtn2Click();
        else BitBtn1Click();
        return true;
    }
    return false;
}

void TopicPickerDialog::closeEvent(QCloseEvent* event) { FormClose(event); }

void TopicPickerDialog::FormClose(QCloseEvent* event) {
    if (session_.screens.TopicPicker.data() == this) session_.screens.TopicPicker = nullptr;
    if (session_.screens.InstructionBox) session_.screens.InstructionBox->withdrawOk();
    QMdiSubWindow::closeEvent(event);
    hide();
    // Not a plain delete: this runs inside close(), called from a member function that has yet to
    // return.
    deleteLater();
}

namespace vx {

std::vector<std::string> topicFileNames(const std::string& programDir) {
    QDir dir(QFile::decodeName(QByteArray::fromStdString(programDir)));
    std::vector<std::string> names;
    // "*.thm" in any case, as the course may have been copied from a system
    // that does not tell cases apart.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.endsWith(QLatin1String(".thm"), Qt::CaseInsensitive))
            names.push_back(QFile::encodeName(name).toStdString());
    // Sets the final page order, by bytes: "10.thm" comes before "2.thm", and "B.thm" before
    // "a.thm".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vx
