/*
 * Finds, edits and stores the folder in which the records are kept. ReadRecordLocation looks in
 * the user's own settings file and then in the system one; the dialog offers the program folder, a
 * typed or browsed path, or one built from environment variables. OK checks and confirms the path,
 * then SaveRecordLocation writes the setting, updates the session and starts discovery. While
 * browsing, the tree, the process's current directory and the path box follow one another, and
 * PathTyping keeps the tree from overwriting what is being typed. Closing the dialog without
 * Confirmed set ends the program.
 */
#include "ui/records/record_location_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTreeView>

#include "core/error.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "platform/help_viewer.h"
#include "platform/settings_dir.h"
#include "platform/wait.h"
#include "system/system_storage.h"
#include "ui/screens/messages.h"
#include "ui/session/session.h"
#include "ui/records/discovery.h"
#include "ui/records/enter_key.h"
#include "ui/records/signin_window.h"

namespace vx {
namespace {
constexpr char Separator = '/';
constexpr int MaxSegment = 256;
// Smaller than MaxSegment, so AppendPathSegment never shortens an environment value further.
constexpr int MaxVariable = 254;  // room the environment values get

QString helpFile(const Settings& settings) {
    // The two parts are joined as they are, so ProgramDir must end in a separator.
    const std::string file = settings.HelpFile.empty() ? settings.ProgramDir + "Davaruro.hlp" : settings.HelpFile;
    return QFile::decodeName(file.c_str());
}

QString pathText(const std::string& path) { return QFile::decodeName(path.c_str()); }
// The inverse of pathText. Length limits are counted in these bytes, so a path with accented
// letters can reach them with fewer characters than it shows.
std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Returns the standard button pressed. Closing a Yes/No box without an answer counts as No, which
// is why callers go on only when the result is Yes.
int ask(const QString& text, const QString& caption, QMessageBox::StandardButtons buttons,
        QMessageBox::Icon icon = QMessageBox::NoIcon) {
    QMessageBox box(icon, caption, text, buttons);
    return box.exec();
}
}  // namespace

QString RecordSettingsPath() { return sharedSettingsPath(QString::fromLatin1(RecordSettingsName)); }

std::string ReadRecordLocation() {
    // Whole, not cut to the reader's 1023 bytes: a longer path is refused,
    // never shortened into another folder.
    const std::string own = IniFile(vx::systemStorage(), RecordSettingsPath()).value("Records", "Path").value_or(NoLocationSet);
    // The user's own setting wins over the system one. NoLocationSet stands both for a missing
    // entry and for a stored entry with that very value; either leads on to the system file.
    if (own != NoLocationSet) return own;
    // A lab's workstations are set up once for every user: the technician's
    // file in the system settings folders names the share, so no student
    // meets the record location dialog.
    const QString system = systemSettingsPath(QString::fromLatin1(RecordSettingsName));
    if (system.isEmpty()) return own;
    return IniFile(vx::systemStorage(), system).value("Records", "Path").value_or(NoLocationSet);
}

QString RecordPathTooLong(const std::string& path) {
    // A path of exactly MaxRecordPath bytes still fits, and an empty result means that there is
    // nothing to report.
    if (path.size() <= MaxRecordPath) return QString();
    // The path is put in last, so a folder name containing something like "%2" is not taken for a
    // placeholder. Only its first 200 bytes are shown, to keep the message to a readable size.
    return QStringLiteral("The record location is too long: it has %1 bytes, and at most %2 can be kept.\n\n"
                          "Please choose a folder with a shorter path.\n\n%3")
        .arg(path.size())
        .arg(MaxRecordPath)
        .arg(pathText(path.substr(0, 200)) + QStringLiteral("..."));
}

// Writes the user's own file, never the system one, so from then on this value is the one
// ReadRecordLocation finds first. SaveRecordLocation catches the VxError of a failed write.
void WriteRecordLocation(const std::string& value) {
    IniFile ini(vx::systemStorage(), RecordSettingsPath());
    ini.writeString("Records", "Path", value);
    ini.save();
}

// Joins segments with one separator between them and one at the end. From an empty path, "/srv/"
// gives "/srv/", and "/rec" after it gives "/srv/rec/". An empty segment changes nothing, so a
// path that is still empty stays empty.
void AppendPathSegment(std::string& path, const std::string& segment) {
    if (segment.empty()) return;
    size_t from = 0;
    while (from < segment.size() && segment[from] == Separator) ++from;
    // A first segment that names a directory from the root keeps its one
    // leading separator: here every directory outside the current one is
    // named that way.
    if (path.empty() && from > 0) path += Separator;
    // For a segment of separators only, from equals its size; substr then gives an empty string
    // and does not throw.
    path += segment.substr(from, MaxSegment);
    if (path.empty() || path.back() != Separator) path += Separator;
}

// Joins the values in the order of the list and skips those unset or empty: "/mnt", "games" and
// nothing give "/mnt/games/". With none of them set the result is empty, which EnviromentBClick
// reports.
std::string EnvironmentRecordPath() {
    std::string path;
    for (const char* name : {"HV", "G", "D"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty()) AppendPathSegment(path, value.left(MaxVariable).toStdString());
    }
    return path;
}

}  // namespace vx

RecordLocationDialog::RecordLocationDialog(vx::Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    const vx::Session& st = session_;
    session_.screens.RecordLocationForm = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Set Location for Record Files"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    PathGroup = new QGroupBox(QStringLiteral("Path options"), this);
    PathGroup->setGeometry(12, 10, 150, 110);
    CurrentB = new QRadioButton(QStringLiteral("&Current"), PathGroup);
    CurrentB->setGeometry(14, 24, 120, 22);
    LiteralB = new QRadioButton(QStringLiteral("&Literal"), PathGroup);
    LiteralB->setGeometry(14, 50, 120, 22);
    EnviromentB = new QRadioButton(QStringLiteral("&Environment"), PathGroup);
    EnviromentB->setGeometry(14, 76, 120, 22);
    CurrentB->setChecked(true);
    CurrentB->setObjectName("CurrentB");
    LiteralB->setObjectName("LiteralB");
    EnviromentB->setObjectName("EnviromentB");

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(176, 16, 226, 100);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(QStringLiteral("Please note for use on a \nnetwork the directory set by \nthis dialog will need to have \n"
                                       "write privliges for all students."));
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Base, QColor(128, 128, 128));
    mp.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(mp);

    Label1 = new QLabel(QStringLiteral("&Path:"), this);
    Label1->setGeometry(12, 130, 60, 18);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(12, 150, 390, 24);
    Label1->setBuddy(Edit1);
    Edit1->installEventFilter(this);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("C&ancel"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Browse"), this);
    BitBtn4 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn1->setGeometry(12, 190, 90, 30);
    BitBtn2->setGeometry(111, 190, 90, 30);
    BitBtn3->setGeometry(210, 190, 90, 30);
    BitBtn4->setGeometry(309, 190, 90, 30);
    // Outside a QDialog this affects only the look of the button; Enter is brought to it by
    // keyPressEvent.
    BitBtn1->setDefault(true);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setGeometry(vx::NarrowWidth + 4, 10, 210, 24);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        // The label is for reading only. The root path stored with the entry is what showInTree
        // searches for and what DriveComboBox1Change opens.
        DriveComboBox1->addItem(name == root ? root : name.toUpper() + " (" + root + ")", root);
    }
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    DirectoryOutline1 = new QTreeView(this);
    DirectoryOutline1->setGeometry(vx::NarrowWidth + 4, 40, 210, 180);
    DirectoryOutline1->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) DirectoryOutline1->hideColumn(c);
    DirectoryOutline1->header()->hide();

    connect(CurrentB, &QRadioButton::clicked, this, &RecordLocationDialog::CurrentBClick);
    connect(LiteralB, &QRadioButton::clicked, this, &RecordLocationDialog::LiteralBClick);
    connect(EnviromentB, &QRadioButton::clicked, this, &RecordLocationDialog::EnviromentBClick);
    connect(BitBtn1, &QPushButton::clicked, this, &RecordLocationDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &RecordLocationDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &RecordLocationDialog::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &RecordLocationDialog::BitBtn4Click);
    // Emitted only for a choice made by the user. When showInTree sets the drive from code, this
    // handler stays quiet and does not throw the tree back to the root.
    connect(DriveComboBox1, &QComboBox::activated, this, &RecordLocationDialog::DriveComboBox1Change);
    // Must follow setModel, which gives the view a new selection model; a connection to the
    // earlier one would hear nothing.
    connect(DirectoryOutline1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RecordLocationDialog::FollowCurrentDirectory);
    for (QRadioButton* option : {CurrentB, LiteralB, EnviromentB}) option->installEventFilter(this);

    // Esc presses Cancel.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, BitBtn2, &QPushButton::click);
    addAction(escape);

    // The options are connected through clicked, which setChecked does not emit. CurrentBClick has
    // therefore not run, and the state it would set is made here by hand.
    Edit1->setText(vx::pathText(st.settings.ProgramDir));
    Edit1->setEnabled(false);
    BitBtn3->setEnabled(false);
    setFixedSize(vx::NarrowWidth, 232);
    showBrowsingPart(false);
    Confirmed = false;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

RecordLocationDialog::~RecordLocationDialog() { vx::closeHelp(); }

void RecordLocationDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(event);
}

void RecordLocationDialog::keyPressEvent(QKeyEvent* event) {
    if (!vx::pressButtonOnEnter(event, BitBtn1)) QWidget::keyPressEvent(event);
}

void RecordLocationDialog::FormActivate() {
    // Back from reading the help: the help stays as the teacher left it,
    // closed or scrolled, and so does the focus.
    if (vx::takeReturnFromHelp()) return;
    vx::showHelpTopic(vx::helpFile(session_.settings), QStringLiteral("Record"), vx::toQt);
    // From a fresh activation on, the tree may write into the path box again.
    PathTyping = false;
    BitBtn1->setFocus();
}

// The path box is watched on key release, when its text already holds the typed character. F1 is
// swallowed only on an option that has a help context; on anything else it goes on as usual.
bool RecordLocationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyRelease) {
        Edit1KeyUp();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        const int context = contextOf(watched);
        if (context > 0) {
            vx::showHelpContext(vx::helpFile(session_.settings), context, vx::toQt);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The numbers are the context numbers passed to the help viewer; 0 means that the widget has none.
int RecordLocationDialog::contextOf(QObject* option) const {
    if (option == CurrentB) return 1;
    if (option == LiteralB) return 2;
    if (option == EnviromentB) return 3;
    return 0;
}

void RecordLocationDialog::setWidthKeepingOnScreen(int w) {
    setFixedSize(w, height());
    if (QScreen* screen = this->screen()) {
        const int right = screen->availableGeometry().right();
        const QRect frame = frameGeometry();
        // Only the right edge is looked after: with the screen ending at 1919 and the frame at
        // 2000, the window moves 81 to the left.
        if (frame.right() > right) move(x() - (frame.right() - right), y());
    }
}

void RecordLocationDialog::showBrowsingPart(bool show) {
    // Cut off by the narrow dialog, the drive chooser and the tree would
    // still take the focus from Tab, and the tree would write its directory
    // into the path box unseen.
    DriveComboBox1->setVisible(show);
    DirectoryOutline1->setVisible(show);
}

// The path is shown for information only. SaveRecordLocation does not read the box for this option
// but takes ProgramDir itself.
void RecordLocationDialog::CurrentBClick() {
    Edit1->setText(vx::pathText(session_.settings.ProgramDir));
    Edit1->setEnabled(false);
    BitBtn3->setEnabled(false);
    setFixedSize(vx::NarrowWidth, height());
    showBrowsingPart(false);
}

// Starts from an empty box, since the path shown for another option is not the teacher's own
// entry. The dialog stays narrow until Browse is pressed.
void RecordLocationDialog::LiteralBClick() {
    Edit1->clear();
    Edit1->setEnabled(true);
    BitBtn3->setEnabled(true);
    Edit1->setFocus();
}

void RecordLocationDialog::EnviromentBClick() {
    Edit1->setText(vx::pathText(vx::EnvironmentRecordPath()));
    Edit1->setEnabled(false);
    BitBtn3->setEnabled(false);
    setFixedSize(vx::NarrowWidth, height());
    showBrowsingPart(false);
    // Only a caution: the answer is not used and the option stays chosen.
    if (Edit1->text().isEmpty()) {
        vx::ask(QStringLiteral("Please note that the environment variables are not currently set. "
                               "(See Help for more information.)"),
                QStringLiteral("Caution"), QMessageBox::Ok | QMessageBox::Cancel);
    }
}

// Widens the dialog and brings the tree to the current directory the first time. Later presses
// find a current item in the tree and leave it where it is.
void RecordLocationDialog::BitBtn3Click() {
    setWidthKeepingOnScreen(vx::BrowseWidth);
    showBrowsingPart(true);
    if (!DirectoryOutline1->currentIndex().isValid()) {
        const bool typing = PathTyping;
        // Moving the tree fires FollowCurrentDirectory. With the flag up the path box is left
        // alone meanwhile, and the call at the end fills it once, from the place the tree arrived
        // at.
        PathTyping = true;
        showInTree(QDir::currentPath());
        PathTyping = typing;
    }
    FollowCurrentDirectory();
}

void RecordLocationDialog::BitBtn4Click() { vx::showHelpTopic(vx::helpFile(session_.settings), QStringLiteral("Record"), vx::toQt); }

QString RecordLocationDialog::treeDirectory() const {
    const QModelIndex index = DirectoryOutline1->currentIndex();
    return index.isValid() ? model_->filePath(index) : QDir::currentPath();
}

void RecordLocationDialog::FollowCurrentDirectory() {
    const QModelIndex index = DirectoryOutline1->currentIndex();
    // Changes the directory of the whole process, so relative paths used afterwards are resolved
    // from there.
    if (index.isValid()) QDir::setCurrent(model_->filePath(index));
    // Read back from QDir and not from the tree: if the change of directory failed, the box shows
    // the one still in force.
    if (!PathTyping) Edit1->setText(QDir::currentPath());
}

void RecordLocationDialog::showInTree(const QString& path) {
    // A path to a file is shown by its folder: "/srv/rec/a.dat" selects "/srv/rec".
    const QString dir = QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
    const QString root = QStorageInfo(dir).rootPath();
    // findData gives -1 for a volume that is not in the list; the drive chooser then keeps its
    // entry while the tree is still moved.
    const int drive = DriveComboBox1->findData(root);
    if (drive >= 0 && drive != DriveComboBox1->currentIndex()) DriveComboBox1->setCurrentIndex(drive);
    const QModelIndex index = model_->index(dir);
    if (index.isValid()) {
        DirectoryOutline1->setCurrentIndex(index);
        DirectoryOutline1->scrollTo(index);
    }
}

void RecordLocationDialog::DriveComboBox1Change() {
    const QString root = DriveComboBox1->currentData().toString();
    const QModelIndex index = model_->index(root);
    if (index.isValid()) {
        // Making the root current also runs FollowCurrentDirectory, so the path box changes along
        // with the drive.
        DirectoryOutline1->setCurrentIndex(index);
        DirectoryOutline1->expand(index);
    }
}

// Follows the typed path in the tree as soon as it names something that exists; until then the
// tree stays put.
void RecordLocationDialog::Edit1KeyUp() {
    const QString typed = Edit1->text();
    if (typed.isEmpty()) return;
    // Without the flag the tree would answer by rewriting the box: on typing "/srv/" it would put
    // back "/srv" and lose the separator just typed.
    PathTyping = true;
    if (QFileInfo::exists(typed)) showInTree(typed);
    // Run while the flag is still up, so that changes set off by moving the tree are handled
    // before the box may be written again.
    vx::processPendingEvents();
    PathTyping = false;
}

void RecordLocationDialog::BitBtn1Click() {
    QString path = Edit1->text();
    // Up to three characters the separator stays, since in "/" or "C:/" it is part of the root. A
    // longer "/srv/rec/" is handled as "/srv/rec" until the path is confirmed.
    if (path.size() > 3 && path.endsWith(QLatin1Char(vx::Separator))) {
        path.chop(1);
        Edit1->setText(path);
    }
    // Refused before any folder is made for it.
    const QString tooLong = vx::RecordPathTooLong(vx::pathBytes(path) + vx::Separator);
    // Measured with the separator that is put back further down. The other two options are
    // measured in SaveRecordLocation, on the folder they really stand for.
    if (LiteralB->isChecked() && !tooLong.isEmpty()) {
        vx::showErrorMessage(session_, tooLong);
        return;
    }
    if (path.size() > 3 && !QFileInfo::exists(path)) {
        if (vx::ask(QStringLiteral("Create the directory: ") + path, QStringLiteral("Confirm path"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // One level only: the parent must be there already.
        if (!QDir().mkdir(path)) {
            vx::ask(QStringLiteral("Cannot create the path: ") + path, QStringLiteral("Path creation error"),
                    QMessageBox::Ok, QMessageBox::Critical);
            return;
        }
    }
    if (path.isEmpty()) {
        path = vx::pathText(session_.settings.ProgramDir);
        Edit1->setText(path);
    }
    // Any answer but Yes goes back to the open dialog; a folder created just before remains.
    if (vx::ask(QStringLiteral("Records will be kept in: ") + path, QStringLiteral("Confirm path"),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The separator returns here, so that a typed folder is kept in the same form as one from
    // EnvironmentRecordPath.
    if (path.size() > 3 && !path.endsWith(QLatin1Char(vx::Separator))) {
        path += QLatin1Char(vx::Separator);
        Edit1->setText(path);
    }
    vx::closeHelp();
    vx::processPendingEvents();
    // Enabled before this dialog is hidden, so that there is an enabled window to take over the
    // activation.
    if (session_.screens.SignInForm) session_.screens.SignInForm->setEnabled(true);
    hide();
    // Must be set before saving: SaveRecordLocation closes the dialog, and FormClose would end the
    // program if it were still false.
    Confirmed = true;
    SaveRecordLocation();
}

void RecordLocationDialog::SaveRecordLocation() {
    vx::Session& st = session_;
    if (st.screens.SignInForm) {
        st.screens.SignInForm->raise();
        st.screens.SignInForm->activateWindow();
    }
    std::string value;
    std::string dir;
    // Only a literal choice stores a path. The other two store a word, while dir holds the folder
    // that the word means at this moment.
    if (CurrentB->isChecked()) {
        value = "Current";
        dir = st.settings.ProgramDir;
    } else if (EnviromentB->isChecked()) {
        value = "Environment";
        dir = vx::EnvironmentRecordPath();
    } else {
        value = dir = vx::pathBytes(Edit1->text());
    }
    const QString tooLong = vx::RecordPathTooLong(dir);
    if (!tooLong.isEmpty()) {
        vx::showErrorMessage(session_, tooLong);
        // Undoes what the OK handler did before the save: the dialog is shown again over a
        // disabled sign-in window, and closing it now ends the program.
        Confirmed = false;
        if (st.screens.SignInForm) st.screens.SignInForm->setEnabled(false);
        show();
        return;
    }
    try {
        // Written before the session is changed, so a failed write leaves RecordDir as it was.
        vx::WriteRecordLocation(value);
    } catch (const vx::VxError& e) {
        // A location that cannot be kept would be asked again at every
        // start; the teacher sees why and chooses again (or cancels).
        vx::showErrorMessage(session_, QString::fromLocal8Bit(e.what()));
        Confirmed = false;
        if (st.screens.SignInForm) st.screens.SignInForm->setEnabled(false);
        show();
        return;
    }
    st.settings.RecordDir = dir;
    // Needs the new RecordDir, and so comes after it is set.
    vx::DiscoverRecords(st);
    close();
}

// Cancelling gives up the whole program and not just the dialog; Esc comes here too, through the
// button's click.
void RecordLocationDialog::BitBtn2Click() {
    vx::closeHelp();
    vx::terminateApplication();
    close();
}

void RecordLocationDialog::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void RecordLocationDialog::FormClose() {
    if (closed_) return;
    // Set before the calls below, so that a further close event arriving while they run does
    // nothing.
    closed_ = true;
    vx::closeHelp();
    // Covers the title bar's close button as well: leaving without a confirmed location ends the
    // program, however the dialog was closed.
    if (!Confirmed) vx::terminateApplication();
}
