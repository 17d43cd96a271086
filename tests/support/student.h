#pragma once
// The scripted student of the lesson tests. Whenever the program waits (the
// event loop is about to sleep), the student looks at which screen waits and
// answers it, following a short script of expected screens and answers. A
// screen other than the expected one, a script that runs out while the
// program still waits, or no progress within the time limit is recorded as a
// failure naming the screen expected and the one found, and ends the lesson
// (the application is told to terminate, so every wait returns).
//
//   vxtest::Student student;
//   student.expect("InstructionBox", vxtest::pressOk())
//          .expect("InputBox", vxtest::typeAndOk("a dog"))
//          .expect("PublishingMenu", vxtest::exitGame());
//   vx::lessonStart();          // runs until the game window closes
//   student.verify();           // gtest failures for whatever went wrong
//
// Screens are found by detectors in order of priority; other subsystems add
// their own with Student::addScreen (a list workspace waiting on Pick, ...).
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class QTimer;
class QObject;

namespace vxtest {

// What an answer does with the screen that waits (the widget the detector
// returned). It may record a failure with Student::fail.
using Action = std::function<void(QWidget* screen)>;

class Student {
public:
    // `timeoutMs`: the whole script must be answered within this time.
    explicit Student(int timeoutMs = 15000);
    ~Student();
    Student(const Student&) = delete;
    Student& operator=(const Student&) = delete;

    // The next screen expected, and what to do there. `note` names the answer
    // in failure messages.
    Student& expect(const QString& screen, Action action, const QString& note = QString());

    // Detectors: each returns the waiting screen's widget or null. Higher
    // priority wins when several screens are open at once. The built-in ones:
    //   100 "Message"        a message box of the program (modal)
    //    90 "ResumeBox"      the resume question (OK shown)
    //    80 "TopicPicker"    the topic picker
    //    70 "ItemInputBox"   the item input box of a list (OK shown)
    //    60 "InputBox"       the interpreter's input box (OK shown)
    //    40 "PublishingMenu" the publishing menu
    //    30 "InstructionBox" the instruction box with its OK bar shown
    using Detector = std::function<QWidget*()>;
    static void addScreen(const QString& name, int priority, Detector detector);

    // The screen that waits now ("" when none is recognised).
    static QString currentScreen(QWidget** widget = nullptr);

    // Records a failure and ends the lesson.
    static void fail(const QString& message);
    // Where a failure goes while no student answers. The test framework's
    // report is set by student_report.cpp, which every suite that verifies a
    // student links; the student itself needs no test framework, so that the
    // peak-memory probe holds none.
    static void setStrayFailureReport(std::function<void(const QString&)> report);

    // gtest failures for every recorded failure and for expected screens
    // that were never reached; the student stops answering
    // (student_report.cpp).
    void verify();
    QStringList failures() const { return failures_; }
    int answered() const { return next_; }
    // Every screen the student saw, in order (for failure messages).
    QStringList seen() const { return seen_; }

private:
    struct Step {
        QString screen;
        Action action;
        QString note;
    };
    void idle();
    void act();
    QString describeStep(int index) const;

    std::vector<Step> steps_;
    int next_ = 0;
    bool scheduled_ = false;
    QString armed_;
    bool done_ = false;
    QStringList failures_;
    QStringList seen_;
    QTimer* timer_ = nullptr;
    QObject* context_ = nullptr;
    static Student* active_;
};

// --- answers ---
Action pressOk();                       // clicks the screen's OK button
Action typeAndOk(const QString& text);  // types into the input box, then Enter
Action pressCancel();                   // the box's Cancel button
Action pickTopic(int page);             // page from 1, then Enter (Yes)
Action exitGame();                      // the game window's Exit button
Action pressReview();                   // the game window's Review button
Action newTopic();                      // the publishing menu's New Topic (once enabled)
// A message box whose text is `text`: pressed with its first button.
Action answerMessage(const QString& text);
// The same, pressed with `button` (QMessageBox::Yes, No, ...).
Action answerMessage(const QString& text, QMessageBox::StandardButton button);
// Runs `check` (assertions on the program's state), then `then`.
Action checkThen(std::function<void()> check, Action then);

}  // namespace vxtest
