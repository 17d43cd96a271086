#include "ui/app/title_screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/course_file.h"
#include "core/text.h"
#include "platform/front_window.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "system/system_storage.h"
#include "ui/screens/messages.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/publishing/import_start.h"
#include "ui/publishing/import_window.h"
#include "ui/records/discovery.h"
#include "ui/records/record_location_dialog.h"
#include "ui/records/signin_window.h"

namespace vx {
namespace {
// What the title screen says when the Title file cannot be read.
const char* const DesignedTitle1 = "Vexum";
const char* const DesignedTitle2 = "Writing Tutor";
// The notice's designed caption; the year is replaced by the rule below.
const char* const DesignedNotice = "Copyright \u00a9 2026 the Vexum authors.";
const char* const EditionText = " Edition: ";
const char* const InstallationType = "Classroom";
}  // namespace

int NoticeYear(const QDate& programFileDate) {
    return programFileDate.month() >= 11 ? programFileDate.year() + 1 : programFileDate.year();
}

QString NoticeCaption(const QDate& programFileDate) {
    QString caption = QString::fromUtf8(DesignedNotice);
    // Characters 13 to 16 (from 1) hold the year.
    caption.replace(12, 4, QString::number(NoticeYear(programFileDate)).rightJustified(4, '0'));
    return caption + QString::fromUtf8(EditionText) + QString::fromUtf8(InstallationType);
}

int IntroStepCount(int mid, int width2, int title1Left) {
    int d = mid - width2 - title1Left;
    int n = 0;
    while (d > 1) {
        ++n;
        d = int(d * 0.75);  // truncated
    }
    return n;
}

TitleWindow* CreateTitleScreen(Session& session, FileErrorReporter reportFileError) {
    auto* title = new TitleWindow(session, std::move(reportFileError));
    // Import opens the import window (ImportForm). Left, it brings the title
    // screen back; confirmed, it brings it back and presses Start once the
    // import window's own handler has returned, as a click would.
    QObject::connect(title, &TitleWindow::importRequested, title, [title, &session] {
        Session& st = session;
        const bool alreadyOpen = !st.screens.ImportForm.isNull();
        TextImportWindow* form = openImportWindow(st);
        if (alreadyOpen) return;
        QObject::connect(form, &TextImportWindow::left, title, [title] { title->show(); });
        QObject::connect(form, &TextImportWindow::confirmed, title, [title] {
            QPointer<TitleWindow> alive(title);
            title->show();
            processPendingEvents();
            QTimer::singleShot(0, title, [alive] {
                if (alive && !terminating()) alive->PressSpaceBClick();
            });
        });
    });
    return title;
}

namespace {
// The first size at which `fits` fails, searched from `guess` within
// [lowest, highest]; `fits` is known to fail at `highest`. Each size measured
// loads a font of its own, so the walk starts where the answer is expected
// instead of at the bottom: with widths and heights that grow with the size
// it ends where a walk up from `lowest` would.
template <class Fits>
int firstFailingSize(int lowest, int highest, int guess, Fits fits) {
    int s = std::clamp(guess, lowest, highest);
    if (fits(s)) {
        while (fits(s + 1)) ++s;
        return s + 1;
    }
    while (s > lowest && !fits(s - 1)) --s;
    return s;
}
}  // namespace

int FitTitlePixelSize(QFont font, const QString& text, int panelWidth, int panelHeight) {
    auto widthAt = [&](int s) {
        font.setPixelSize(s);
        return QFontMetrics(font).horizontalAdvance(text);
    };
    auto heightAt = [&](int s) {
        font.setPixelSize(s);
        return QFontMetrics(font).height();
    };
    // The line must keep clear of the panel's edges by its own size and 8
    // pixels more; from a size that leaves no room at all nothing fits.
    auto widthFits = [&](int s) { return widthAt(s) < panelWidth - s - 8; };
    const int lowest = 8;
    const int highest = std::max(lowest, panelWidth - 8);
    // The advance grows about in proportion to the size: one measurement
    // tells where the limit lies. It is taken where a sans-serif face whose
    // characters average half the size in width would reach the limit, so
    // it is often one of the two sizes the walk needs anyway.
    const int probe = std::clamp(int(std::lround((panelWidth - 8) / (0.5 * text.size() + 1))), lowest, highest);
    const int probeWidth = widthAt(probe);
    const int guess = int(std::lround((panelWidth - 8) * double(probe) / double(probeWidth + probe)));
    int size = firstFailingSize(lowest, highest, guess, widthFits) - 1;

    // Two and a half lines must fit the panel's height.
    auto heightFits = [&](int s) { return std::lround(2.5 * heightAt(s)) < panelHeight; };
    if (size > 1 && !heightFits(size)) {
        const int h = heightAt(size);
        const int heightGuess = int(std::lround(size * (panelHeight / 2.5) / double(h)));
        // The largest size below that fits: one below the first one that fails.
        size = std::max(1, firstFailingSize(1, size, heightGuess + 1, heightFits) - 1);
    }
    return size;
}

}  // namespace vx

namespace {
// The screen's designed geometry.
constexpr int LogoLeft = 8, LogoTop = 9, LogoWidth = 617, LogoHeight = 177;
constexpr int LogoBevel = 2;
}  // namespace

TitleWindow::TitleWindow(vx::Session& session, vx::FileErrorReporter reportFileError, QWidget* parent)
    : QWidget(parent), session_(session), reportFileError_(std::move(reportFileError)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain window, not a dialog: a dialog without a parent is kept above
    // every window of the program, the game window included.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral(" "));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 128));
    setPalette(pal);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    setFixedSize(LogoLeft + LogoWidth + 8, 262);

    LogoP = new QFrame(this);
    LogoP->setObjectName("LogoP");
    LogoP->setGeometry(LogoLeft, LogoTop, LogoWidth, LogoHeight);
    LogoP->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LogoP->setLineWidth(LogoBevel);
    LogoP->setAutoFillBackground(true);
    QPalette lp = LogoP->palette();
    lp.setColor(QPalette::Window, QColor(192, 192, 192));
    LogoP->setPalette(lp);
    QFont lf(QStringLiteral("Arial"));
    lf.setPixelSize(21);
    lf.setBold(true);
    lf.setItalic(true);
    LogoP->setFont(lf);
    LogoP->hide();

    Title1 = new QLabel(QString::fromUtf8(vx::DesignedTitle1), LogoP);
    Title1->setObjectName("Title1");
    Title1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Title2 = new QLabel(QString::fromUtf8(vx::DesignedTitle2), LogoP);
    Title2->setObjectName("Title2");
    Title2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    PressSpaceB = new QPushButton(QStringLiteral("&Start"), this);
    PressSpaceB->setObjectName("PressSpaceB");
    PressSpaceB->setGeometry(216, 192, 200, 33);
    PressSpaceB->setDefault(true);
    PressSpaceB->setAutoDefault(true);
    connect(PressSpaceB, &QPushButton::clicked, this, &TitleWindow::PressSpaceBClick);

    IntroTimer = new QTimer(this);
    IntroTimer->setInterval(10);
    connect(IntroTimer, &QTimer::timeout, this, &TitleWindow::IntroTimerTimer);

    Image1 = new QLabel(LogoP);
    Image1->setObjectName("Image1");
    Image1->setGeometry(541, 104, 66, 38);
    Image1->setScaledContents(true);
    Image1->setPixmap(vx::resourcePixmap(QStringLiteral("WRITE"), QSize(66, 38)));
    Image1->hide();

    PopupMenu1 = new QMenu(this);
    Import1 = PopupMenu1->addAction(QStringLiteral("Import"));
    connect(Import1, &QAction::triggered, this, &TitleWindow::Import1Click);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    NoticeL = new QLabel(this);
    NoticeL->setObjectName("NoticeL");
    QFont nf = font();
    nf.setBold(false);
    nf.setPixelSize(11);
    NoticeL->setFont(nf);
    NoticeL->setAlignment(Qt::AlignCenter);
    NoticeL->setGeometry(LogoLeft, 236, LogoWidth, 18);
    NoticeL->setText(vx::NoticeCaption(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date()));
    NoticeL->installEventFilter(this);

    session_.screens.MainF = this;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    FormCreate();
}

TitleWindow::~TitleWindow() = default;

void TitleWindow::FormCreate() {
    vx::Session& st = session_;
    LogoP->hide();
    vx::showInFront(this);
    st.TitleFile = std::make_unique<TFileU>(vx::systemStorage(), st.settings.ProgramDir + "Title", reportFileError_);
    TFileU& title = *st.TitleFile;
    if (title.ErrorReported()) return;

    Title1->setText(vx::toQt(title.CurrentLine()));
    title.NextLine();
    Title2->setText(vx::toQt(title.CurrentLine()));
    title.NextLine();
    title.NextLine();
    st.settings.ScriptBase = st.settings.ProgramDir + title.CurrentLine();

    const QString caption = Title1->text() + ' ' + Title2->text();
    setWindowTitle(caption);
    if (st.screens.GameF) st.screens.GameF->setWindowTitle(caption);
    st.settings.ApplicationTitle = vx::fromQt(caption);

    FitTitleFont();

    const int h = Title1->height();
    const int gap = (LogoP->height() - 2 * h - 8) / 3;
    if (gap > 8) {
        Title1->move(Title1->x(), gap + 4);
        Title2->move(Title2->x(), 2 * gap + 4 + h);
    }
    LogoP->show();

    vx::processPendingEvents();
    if (!st.settings.Arguments.empty()) {
        // Started for one student: Start is pressed as the student would.
        const QPoint c = PressSpaceB->rect().center();
        QCoreApplication::postEvent(PressSpaceB, new QMouseEvent(QEvent::MouseButtonPress, c, PressSpaceB->mapToGlobal(c),
                                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(PressSpaceB, new QMouseEvent(QEvent::MouseButtonRelease, c, PressSpaceB->mapToGlobal(c),
                                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        return;
    }
    const bool named = Title2->text().toLower().contains(QStringLiteral("vexum"));
    if (named) Image1->show();
    SetUpAnimation();
    if (named) IntroTimer->start();
}

void TitleWindow::FitTitleFont() {
    // Title1 wins a tie.
    const QString longer = Title2->text().size() > Title1->text().size() ? Title2->text() : Title1->text();
    QFont f = LogoP->font();
    const int size = vx::FitTitlePixelSize(f, longer, LogoP->width(), LogoP->height());
    f.setPixelSize(size);
    LogoP->setFont(f);
    Title1->setFont(f);
    Title2->setFont(f);
    // Top- and bottom-aligned lines across the panel's inside.
    const int inner = LogoP->width() - 2 * LogoBevel;
    const int h = QFontMetrics(f).height();
    Title1->setGeometry(LogoBevel, LogoBevel, inner, h);
    Title2->setGeometry(LogoBevel, LogoP->height() - LogoBevel - h, inner, h);
}

void TitleWindow::SetUpAnimation() {
    const QFontMetrics fm(Title1->font());
    const int w1 = fm.horizontalAdvance(Title1->text());
    const int w2 = fm.horizontalAdvance(Title2->text());
    const int width = LogoP->width();
    Mid = Image1->x();
    X = StartX = (width - w2) / 2 + w2;
    Title2Left = (width - w2) / 2;
    Title1Left = (width - w1) / 2;
    Target = Mid;
    Delay = 10;
    const int n = vx::IntroStepCount(Mid, w2, Title1Left);
    Step = n == 0 ? 0 : (Title2Left - Title1Left) / n;
}

void TitleWindow::IntroTimerTimer() {
    if (Delay > 0) {
        --Delay;
        return;
    }
    Image1->move(X, Image1->y());
    X += 5;
    if (Target > X) return;
    Mid = ((StartX + Target) / 2 + Target) / 2;
    Target = Mid;
    if (Title2Left > Title1Left) {
        Title2Left -= Step;
        StartX -= Step;
        Title2->move(Title2->x() - Step, Title2->y());
    }
    X = StartX;
    if (Mid <= X) IntroTimer->stop();
}

void TitleWindow::PressSpaceBClick() {
    vx::Session& st = session_;
    IntroTimer->stop();
    st.settings.QuitOnTitleClose = false;
    // A signed-in student's lesson runs in the game window, after a
    // paragraph waiting to be imported has been brought in.
    vx::AfterSignIn afterSignIn;
    afterSignIn.startLesson = [&st] {
        if (auto* game = qobject_cast<TGameF*>(st.screens.GameF.data())) game->LessonStart();
    };
    afterSignIn.bringInImport = [&st, reportFileError = reportFileError_](bool newStudent) {
        return st.screens.ImportForm.isNull() ||
               vx::StartImportedLesson(st, newStudent, reportFileError) != vx::ImportStart::Ended;
    };
    auto* signIn = new SignInWindow(st, std::move(afterSignIn));
    const std::string location = vx::ReadRecordLocation();
    if (location != vx::NoLocationSet) {
        if (location == "Current") st.settings.RecordDir = st.settings.ProgramDir;
        else if (location == "Environment") st.settings.RecordDir = vx::EnvironmentRecordPath();
        else st.settings.RecordDir = location;
    }
    const QString tooLong = location != vx::NoLocationSet ? vx::RecordPathTooLong(st.settings.RecordDir) : QString();
    if (location != vx::NoLocationSet && tooLong.isEmpty()) {
        vx::showInFront(signIn);
        vx::DiscoverRecords(st);
    } else {
        // Only the dialog asks for the keyboard: Qt sends a window's request
        // for it once the window is mapped, so a request of the sign-in
        // window could reach the window manager after the dialog's and take
        // the keyboard from it.
        signIn->show();
        signIn->raise();
        // The teacher chooses again rather than the records landing in
        // whatever folder a cut path names.
        if (!tooLong.isEmpty()) vx::showErrorMessage(session_, tooLong);
        signIn->SetControlsEnabled(false);
        auto* dialog = new RecordLocationDialog(st);
        vx::showInFront(dialog);
        dialog->setFocus();
    }
    close();
}

void TitleWindow::Import1Click() {
    emit importRequested();
    hide();
}

bool TitleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        // Without the import allowed the menu does not open at all.
        if (session_.settings.AllowImport) PopupMenu1->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TitleWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TitleWindow::FormClose() {
    if (closed_) return;
    closed_ = true;
    session_.screens.MainF = nullptr;
    if (session_.settings.QuitOnTitleClose) vx::terminateApplication();
}
