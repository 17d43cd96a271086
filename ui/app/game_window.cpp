#include "ui/app/game_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/course_file.h"
#include "platform/regular_file.h"
#include "platform/spell_dictionary.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "ui/app/lesson_area.h"
#include "ui/app/read_aloud.h"
#include "ui/session/session.h"
#include "ui/app/wave_player.h"
#include "ui/lesson/interpreter.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/resume.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/spell_check.h"

namespace {

QToolButton* speedButton(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setGeometry(x, y, w, h);
    // Speed buttons never take the keyboard focus: keys stay with the lesson.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The designed buttons hold a small picture and their caption in 25 x 67
    // pixels at most: the design's small type and pictures.
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    b->setFont(f);
    b->setIconSize(QSize(12, 12));
    return b;
}

QFont serifPixels(int px) {
    QFont f("MS Serif");
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(px);
    return f;
}

// The child window a lesson screen lives in, or the screen itself.
QWidget* frameOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p)) return p;
    return w;
}

}  // namespace

TGameF::TGameF(vx::Session& session, QWidget* parent)
    : vx::LessonWindow(parent), session_(session), mdi_(new vx::LessonArea) {
    setObjectName("GameF");
    setWindowTitle("Vexum");
    // The design gives the window a minimise box only, but a window that
    // does not say it may be maximised is kept at its size by most window
    // managers: the lesson would run in a small window in the middle.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    const QColor lightYellow(255, 255, 128);
    mdi_->setBackground(lightYellow);
    // A closed box hands the keys back to the lesson window used last, not
    // to the oldest one.
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(41);
    Panel1->setAutoFillBackground(true);
    QPalette silver = Panel1->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    Panel1->setPalette(silver);

    HelpB = speedButton(Panel1, "&Help", 8, 8, 53, 25);
    HelpB->setObjectName("HelpB");
    TopicB = speedButton(Panel1, "&Topic", 304, 8, 56, 25);
    TopicB->setObjectName("TopicB");
    TopicB->setEnabled(false);
    ReviewB = speedButton(Panel1, "Re&view", 238, 8, 66, 25);
    ReviewB->setObjectName("ReviewB");
    ReviewB->setEnabled(false);
    ExitB = speedButton(Panel1, "E&xit", 61, 8, 49, 25);
    ExitB->setObjectName("ExitB");

    SectionP = new QWidget;
    SectionP->setObjectName("SectionP");
    SectionP->setFixedHeight(20);
    SectionP->setAutoFillBackground(true);
    QPalette grey = SectionP->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    SectionP->setPalette(grey);
    Image1 = new QLabel(SectionP);
    Image1->setGeometry(1, 1, 16, 16);
    Image1->setPixmap(vx::resourcePixmap("Para", QSize(16, 16)));
    // The shadow is declared after the white text but must lie beneath it.
    SectionsL2 = new QLabel(SectionP);
    SectionsL2->setObjectName("SectionsL2");
    SectionsL2->move(21, 4);
    SectionsL2->setFont(serifPixels(12));
    SectionsL2->setStyleSheet("color: black; background: transparent;");
    SectionsL1 = new QLabel(SectionP);
    SectionsL1->setObjectName("SectionsL1");
    SectionsL1->move(20, 3);
    SectionsL1->setFont(serifPixels(12));
    SectionsL1->setStyleSheet("color: white; background: transparent;");
    SectionsL1->setAttribute(Qt::WA_TranslucentBackground);

    Image2 = new QLabel(Panel1);
    Image2->setObjectName("Image2");
    Image2->move(362, 8);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    Label2->move(446, 12);
    Label2->setFont(serifPixels(13));
    Label2->setStyleSheet("color: black;");
    // These texts stay empty until a lesson fills them, and each is sized to
    // its text then. Sized now, they are not measured in their fonts when the
    // minimised window is first shown, ahead of the title screen.
    for (QLabel* label : {SectionsL1, SectionsL2, Label2}) label->resize(0, 0);

    GraphicB = speedButton(Panel1, "&Graphic", 110, 8, 67, 25);
    GraphicB->setObjectName("GraphicB");
    GraphicB->setToolTip("Turn graphics off");
    GraphicB->setIcon(vx::resourceIcon("GRAPHON"));
    SoundB = speedButton(Panel1, "Soun&d", 177, 8, 61, 25);
    SoundB->setObjectName("SoundB");
    SoundB->setToolTip("Turn sound off");
    SoundB->setIcon(vx::resourceIcon("SOUNDON"));
    MediaPlayer1 = new vx::WavePlayer(this);
    // Alt+L: every letter of "Read" already belongs to another button of
    // this window or its boxes.
    ReadB = speedButton(Panel1, "Read a&loud", 0, 8, 75, 25);
    ReadB->setObjectName("ReadB");
    ReadB->setToolTip("Read the text in front aloud (F6)");
    readAloud_ = new vx::ReadAloud(session_, mdi_, ReadB, this);

    layout->addWidget(Panel1);
    layout->addWidget(mdi_, 1);
    layout->addWidget(SectionP);
    setCentralWidget(body);

    connect(HelpB, &QToolButton::clicked, this, &TGameF::HelpBClick);
    connect(TopicB, &QToolButton::clicked, this, &TGameF::TopicBClick);
    connect(ReviewB, &QToolButton::clicked, this, &TGameF::ReviewBClick);
    // The window runs the lesson: its Review is the lesson's.
    connect(this, &TGameF::reviewRequested, this, [this] { vx::Interpreter(session_).returnToReviewPoint(); });
    connect(ExitB, &QToolButton::clicked, this, &TGameF::ExitBClick);
    connect(GraphicB, &QToolButton::clicked, this, &TGameF::GraphicBClick);
    connect(SoundB, &QToolButton::clicked, this, &TGameF::SoundBClick);
    connect(ReadB, &QToolButton::clicked, this, &TGameF::ReadBClick);

    session_.screens.GameF = this;
}

TGameF::~TGameF() = default;

int TGameF::clientWidth() const { return centralWidget()->width(); }
int TGameF::clientHeight() const { return centralWidget()->height(); }

void TGameF::setSectionText(const QString& text) {
    // Sizing the labels to a text nobody sees took a replay's every section.
    if (mdi_->screensHeld()) {
        heldSectionText_ = text;
        return;
    }
    SectionsL1->setText(text);
    SectionsL2->setText(text);
    SectionsL1->adjustSize();
    SectionsL2->adjustSize();
}

QString TGameF::sectionText() const { return heldSectionText_.value_or(SectionsL1->text()); }

void TGameF::showReward(const QString& picture, const QString& message) {
    rewardPicture_ = picture;
    // A picture still missing from the resources leaves the place empty.
    setRewardPixmap(vx::freshResourcePixmap(picture));
    Label2->setText(message);
    Label2->adjustSize();
}

void TGameF::setRewardPixmap(const QPixmap& picture) {
    // The picture's place runs from its designed corner to the message and
    // to the toolbar's foot; a larger picture is scaled down into it rather
    // than covering the message or running under the child windows.
    const QSize room(Label2->x() - 2 - Image2->x(), Panel1->height() - Image2->y());
    QPixmap shown = picture;
    if (!picture.isNull() && (picture.width() > room.width() || picture.height() > room.height()))
        shown = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image2->setPixmap(shown);
    Image2->resize(shown.isNull() ? QSize(0, 0) : shown.size());
}

void TGameF::playSound(const QString& name) {
    MediaPlayer1->play(vx::pathText(session_.settings.ProgramDir) + name);
}

QCursor TGameF::dragCursor(int n) const {
    if (n < 1 || n > int(cursors_.size())) return QCursor(Qt::ArrowCursor);
    return cursors_[n - 1];  // cursors are numbered from 1
}

void TGameF::setSwitchPicture(QToolButton* button, const QString& picture, const QString& hint) {
    button->setIcon(vx::resourceIcon(picture));
    button->setToolTip(hint);
}

void TGameF::PrepareLesson() {
    vx::Session& s = session_;
    // Drag cursors of the list workspaces, numbered as the workspaces use them.
    cursors_.clear();
    for (const char* name : {"CURSOR1", "CURSOR2", "CURSOR3"}) cursors_.push_back(vx::resourceCursor(name));
    if (!s.settings.SoundOn) setSwitchPicture(SoundB, "SOUNDOFF", "Turn sound on");
    if (!s.settings.GraphicsOn) {
        Image2->hide();
        Label2->hide();
        setSwitchPicture(GraphicB, "GRAPHOFF", "Turn graphics on");
    }
    if (!s.settings.AskAboutGraphics) GraphicB->hide();
    if (!s.settings.AskAboutSound) SoundB->hide();
    readAloud_->prepare();
    if (s.settings.SpellingWhileTyping) {
        // The word list belongs to the signed-in student, beside the hold file.
        const bool signedIn = s.records.signedIn();
        vx::spellChecker().configure(
            vx::findDictionary(s.settings.SpellingDictionary, s.settings.ProgramDir),
            signedIn ? QFile::decodeName(QByteArray::fromStdString(vx::wordListPath(vx::currentHoldFilePath(s))))
                     : QString());
    }
    s.lesson.GameStarted = true;
    // Where no window manager runs, maximising does nothing: the window is
    // given the screen's work area itself, which a manager's maximising
    // then takes over.
    if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
    // The sign-in window stays open behind the lesson, not over it.
    raise();
    activateWindow();
    // The lesson lays its screens out from the maximised size.
    vx::processPendingEvents();
}

void TGameF::LessonStart() {
    PrepareLesson();
    vx::lessonStart(session_);
}

void TGameF::HelpBClick() {
    vx::Session& s = session_;
    if (s.screens.HelpBox) {
        vx::closeBox(s.screens.HelpBox);
        vx::processPendingEvents();
    }
    InstructionBox* box = vx::createHelpLikeBox(s, vx::BoxRole::Help, QColor(0, 255, 255), "Help",
                                                s.lesson.StepHelp);
    box->move((width() - box->width()) / 2, (clientHeight() - box->height()) / 2);
}

void TGameF::TopicBClick() {
    vx::Session& s = session_;
    if (s.screens.TopicBox) {
        vx::bringBoxToFront(s.screens.TopicBox);
        return;
    }
    InstructionBox* box = vx::createHelpLikeBox(s, vx::BoxRole::Topic, QColor(255, 255, 255), "Topic",
                                                s.lesson.TopicText);
    box->move((width() - box->width()) / 2, (clientHeight() - box->height()) / 4);
}

void TGameF::ReadBClick() { readAloud_->toggle(); }

void TGameF::ReviewBClick() { emit reviewRequested(); }

void TGameF::enableReview() { ReviewB->setEnabled(true); }
void TGameF::enableTopic() { TopicB->setEnabled(true); }

void TGameF::holdScreens(bool hold) {
    setUpdatesEnabled(!hold);
    mdi_->holdScreens(hold);
    if (!hold && heldSectionText_) setSectionText(*std::exchange(heldSectionText_, std::nullopt));
}

void TGameF::ExitBClick() { close(); }

void TGameF::GraphicBClick() {
    vx::Session& s = session_;
    if (s.settings.GraphicsOn) {
        s.settings.GraphicsOn = false;
        Image2->hide();
        Label2->hide();
        setSwitchPicture(GraphicB, "GRAPHOFF", "Turn graphics on");
    } else {
        s.settings.GraphicsOn = true;
        Image2->show();
        Label2->show();
        setSwitchPicture(GraphicB, "GRAPHON", "Turn graphics off");
    }
}

void TGameF::SoundBClick() {
    vx::Session& s = session_;
    if (s.settings.SoundOn) {
        s.settings.SoundOn = false;
        setSwitchPicture(SoundB, "SOUNDOFF", "Turn sound on");
    } else {
        s.settings.SoundOn = true;
        setSwitchPicture(SoundB, "SOUNDON", "Turn sound off");
    }
}

bool TGameF::FormKeyDown(QKeyEvent* event) {
    if (!isEnabled() || !event) return false;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_F1) {
        HelpBClick();
        return true;
    }
    if ((key == Qt::Key_F6 || (key == Qt::Key_L && (mods & Qt::AltModifier))) && readAloud_->enabled()) {
        ReadBClick();
        return true;
    }
    if (mods & Qt::AltModifier) {
        switch (key) {
        case Qt::Key_H: HelpBClick(); return true;
        case Qt::Key_T:
            if (!TopicB->isEnabled()) return false;
            TopicBClick();
            return true;
        case Qt::Key_V:
            if (!ReviewB->isEnabled()) return false;
            ReviewBClick();
            return true;
        case Qt::Key_X: ExitBClick(); return true;
        default: return false;
        }
    }
    if (key >= 32 && key <= 122 && !(mods & Qt::ControlModifier)) {
        InstructionBox* target = nullptr;
        QWidget* active = mdi_->activeSubWindow();
        vx::Screens& screens = session_.screens;
        if (screens.ItemInputBox && frameOf(screens.ItemInputBox) != active) target = screens.ItemInputBox;
        else if (screens.InputBox && frameOf(screens.InputBox) != active) target = screens.InputBox;
        if (target) {
            QWidget* text = vx::focusInputBox(screens, target);
            vx::processPendingEvents();
            // The key that moved the focus is typed where the focus went.
            if (text) {
                QKeyEvent copy(event->type(), key, mods, event->text(), event->isAutoRepeat(), event->count());
                QCoreApplication::sendEvent(text, &copy);
                return true;
            }
        }
    }
    return false;
}

void TGameF::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event)) return;
    QMainWindow::keyPressEvent(event);
}

void TGameF::FormResize() {
    if (!resizeAttached_ || resizePending_) return;
    const bool started = session_.lesson.GameStarted;
    const bool ok = started ? isMaximized() : isMinimized();
    if (ok) return;
    // Changing the state from inside its own change notice is not allowed;
    // set it back once the notice has been handled.
    resizePending_ = true;
    QTimer::singleShot(0, this, [this] {
        resizePending_ = false;
        if (!resizeAttached_) return;
        if (session_.lesson.GameStarted) {
            if (!isMaximized()) showMaximized();
        } else if (!isMinimized()) {
            showMinimized();
        }
    });
}

void TGameF::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) FormResize();
}

void TGameF::closeEvent(QCloseEvent* event) {
    FormClose();
    // The window is the program's main window: the start-up ends the program
    // when it is destroyed, and every wait of the interpreter returns then.
    event->accept();
}

void TGameF::FormClose() {
    if (closed_) return;
    closed_ = true;
    vx::Session& s = session_;
    s.TitleFile.reset();
    resizeAttached_ = false;
    vx::saveProgress(s);
    s.lesson.ScriptFile.reset();
    s.lesson.TopicFile.reset();
    vx::closeAllBoxes(s.screens);
}

namespace vx {

bool closeGameWindow(const Screens& screens) {
    QWidget* game = screens.GameF;
    if (!game) return false;
    game->close();
    return true;
}

}  // namespace vx
