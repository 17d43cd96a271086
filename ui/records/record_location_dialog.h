#pragma once
// Where the student records live on this workstation: the program's
// directory, a directory the teacher names, or one built from the classroom
// network's environment variables. The choice is asked once and kept in
// "Talorin.ini" in the shared settings directory, section "Records", key
// "Path", so every program of the family on the workstation uses it.
#include <QWidget>
#include <string>

class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace vx {

struct Session;

// The value of "Path" while no location has been set up.
constexpr const char* NoLocationSet = "Testing";
constexpr const char* RecordSettingsName = "Talorin.ini";
constexpr int NarrowWidth = 414;  // the dialog without its browsing part
constexpr int BrowseWidth = 640;

// The settings file's full path in the shared settings directory.
QString RecordSettingsPath();
// "Path" of section "Records", whole; "Testing" when it is missing. Where the
// user's own file sets no path, the first "Talorin.ini" of the system
// settings folders gives it.
std::string ReadRecordLocation();

// The longest record path the record location setting keeps, in bytes.
constexpr std::size_t MaxRecordPath = 1023;
// The message refusing a record path longer than that (a shorter, cut path
// would put the records one folder up); empty when the path fits.
QString RecordPathTooLong(const std::string& path);
// Writes the value, keeping the rest of the file. Throws VxError when the
// file cannot be written.
void WriteRecordLocation(const std::string& value);

// "HV", "G" and "D", in that order, one path segment each; empty when none
// of them is set.
std::string EnvironmentRecordPath();
// Appends the segment (without its leading separators, at most 256
// characters) and one separator unless the path already ends with one.
void AppendPathSegment(std::string& path, const std::string& segment);

}  // namespace vx

// Designed name: TIniRecordF.
class RecordLocationDialog : public QWidget {
    Q_OBJECT
public:
    // `session`: whose record directory the choice sets, and where the
    // dialog registers.
    explicit RecordLocationDialog(vx::Session& session, QWidget* parent = nullptr);
    ~RecordLocationDialog() override;

    void CurrentBClick();
    void LiteralBClick();
    void EnviromentBClick();
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel
    void BitBtn3Click();  // Browse
    void BitBtn4Click();  // Help
    void Edit1KeyUp();
    void FollowCurrentDirectory();
    void SaveRecordLocation();
    // Shows the chosen volume in the directory tree.
    void DriveComboBox1Change();

    QGroupBox* PathGroup = nullptr;
    QRadioButton* CurrentB = nullptr;
    QRadioButton* LiteralB = nullptr;
    QRadioButton* EnviromentB = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QTreeView* DirectoryOutline1 = nullptr;

    bool Confirmed = false;
    bool PathTyping = true;

    // The tree's directory, as the process's current directory.
    QString treeDirectory() const;
    // Moves the tree to a directory (and its volume into the drive chooser).
    void showInTree(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void FormClose();
    void setWidthKeepingOnScreen(int width);
    void showBrowsingPart(bool show);
    int contextOf(QObject* option) const;
    vx::Session& session_;
    QFileSystemModel* model_ = nullptr;
    bool closed_ = false;
};
