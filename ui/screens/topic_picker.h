#pragma once
// The topic picker: one tab page per topic file of the program directory,
// each showing the topic as the student reads it. Yes tells the lesson which
// topic file was chosen; "Hel&p on topic" shows the step's help. Lives in
// its session's TopicPicker; its closing, for whatever reason, clears that
// reference (which ends the lesson's wait) and hides the instruction box's OK.
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "core/course_file.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace vx {
class KeyPreview;
struct Session;
}  // namespace vx

// Designed name: TPagesDlg.
class TopicPickerDialog : public QMdiSubWindow {
    Q_OBJECT
public:
    // Created inside the MDI area of the session's game window (when the
    // game window exists) and set as the session's TopicPicker, with no pages
    // yet. A topic file that cannot be read goes to `reportFileError`.
    explicit TopicPickerDialog(vx::Session& session, vx::FileErrorReporter reportFileError = {},
                               QWidget* parent = nullptr);
    ~TopicPickerDialog() override;

    // One topic page: the topic text, and two hidden labels with the file's
    // name and its help line.
    struct TopicPage {
        QWidget* page = nullptr;
        QLabel* nameLabel = nullptr;  // Label1 on the first page
        QLabel* helpLabel = nullptr;  // Label2 on the first page
        QTextEdit* memo = nullptr;    // Memo1 on the first page
        QFrame* margin = nullptr;     // Panel3 on the first page
        std::string fileName;         // as the file system names it, no directory
        std::string topicText;        // line 1 of the file
        std::string helpLine;         // line 2 without its first character
    };

    // --- components ---
    QFrame* Panel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "&Yes"
    QPushButton* BitBtn2 = nullptr;  // "Hel&p on topic"

    // Fills page n (from 1; the first page is the designed one, each further
    // one is added and captioned "Topic n").
    void addTopicPage(int n, const std::string& fileName, const std::string& topicText,
                      const std::string& helpLine);
    // One page per "*.thm" file of the session's ProgramDir, in name order,
    // each read through a text buffer. Returns the number of topic files.
    int LoadTopics();
    int pageCount() const { return int(pages_.size()); }
    const TopicPage& page(int index) const { return pages_.at(size_t(index)); }

    // The topic texts' size: 12 points on a game window wider than 648
    // pixels, 10 otherwise.
    void setPageFontSize(int points);
    // To the front, with the keyboard focus on the pages.
    void bringToFront();

    // --- handlers ---
    void BitBtn1Click();
    void BitBtn2Click();
    void Memo1Enter();
    bool FormKeyDown(QKeyEvent* event);

signals:
    // Yes on the page of this topic file; the picker closes right after.
    void topicChosen(const std::string& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vx::Session& session_;
    vx::FileErrorReporter reportFileError_;
    void FormClose(QCloseEvent* event);
    TopicPage makePage();

    std::vector<TopicPage> pages_;
    int pagePoints_ = 12;
    vx::KeyPreview* keyPreview_ = nullptr;
};

namespace vx {
// The names of the topic files of a directory, in name order.
std::vector<std::string> topicFileNames(const std::string& programDir);
}
