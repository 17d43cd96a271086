#pragma once
// Helpers of the sign-in suites: a program directory with a course title and
// help file, the program state pointed at it, answers for the message boxes
// the program shows.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/testdirs.h"
#include "support/wait_until.h"

#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vxtest {

struct SeenMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    // The window the box belongs to (its title), which keeps it above that
    // window; empty for a box of its own.
    QString owner;
};

// Answers every message box as it comes up: with the next queued answer, or,
// when none is queued, with its escape (else its default) button. Every box
// is recorded.
class MessageAnswerer : public QObject {
public:
    MessageAnswerer();
    void answer(QMessageBox::StandardButton button, std::function<void()> before = nullptr) {
        answers_.push_back({button, std::move(before)});
    }
    const std::vector<SeenMessage>& seen() const { return seen_; }
    // Captions of the boxes seen, in order, joined with "|".
    QString captions() const;
    bool sawText(const QString& text) const;
    void clear() { seen_.clear(); }

private:
    void poll();
    QTimer timer_;
    struct Answer {
        QMessageBox::StandardButton button;
        std::function<void()> before;  // runs just before the button is pressed
    };
    std::deque<Answer> answers_;
    std::vector<SeenMessage> seen_;
};

// Runs `action` once, from the event loop, as soon as `condition` holds:
// for windows that come up inside a handler which waits for them.
void whenReady(std::function<bool()> condition, std::function<void()> action);

std::string bytes(const QString& path);

// A fresh program state on temporary directories, a course title with the
// main script "Paragraph" and the bundled help file. A sign-in window given
// a lesson start that counts in lessonStarts starts no lesson.
class SignInWorld {
public:
    explicit SignInWorld(const QByteArray& title = "Write a Paragraph\r\nwith Vexum\r\nCourse\r\nParagraph\r\n");
    ~SignInWorld();
    TestDirs dirs;
    MessageAnswerer messages;
    int lessonStarts = 0;  // counted by the lesson start its sign-in windows are given
    // Talorin.ini in the settings directory.
    QString settingsFile() const;
    void writeSettings(const QByteArray& contents) const;
    // The record file discovery names for this course.
    QString recordFile(const QString& dir) const;
};

// The header record of a record file written out from the layout: lines 1
// to 5, zero bytes up to `recordSize`. `flag` replaces every flag byte.
QByteArray recordHeader(const std::string& programDir, int recordSize = 826, int flag = -1);
// A record file with its header, the counter record and the given students
// (class code, name, comment).
struct StudentRow {
    std::string classCode;
    std::string name;
    std::string comment;
    int rounds = 0;
};
QByteArray recordFileBytes(const std::string& programDir, const std::vector<StudentRow>& students, int recordSize = 826);

}  // namespace vxtest
