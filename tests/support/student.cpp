/*
 * Plays a scripted student against the program's real windows. Tests queue steps with expect();
 * each time the event loop is about to sleep, idle() schedules act(), which asks the detectors
 * what screen is waiting, compares it with the next step and runs that step's action. The
 * program's nested waits are served too, because the hook sits on the event dispatcher and not on
 * one loop. A failure from any place goes through Student::fail(), which stops the script and
 * terminates the application so that blocked waits can end.
 */
#include "support/student.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

#include "support/session.h"
#include "support/student_input.h"
#include "platform/wait.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/topic_picker.h"

namespace vxtest {

namespace {

// A screen the student can recognize. The detector returns the waiting widget, or null when the
// screen is not up; higher priorities are asked first.
struct Entry {
    QString name;
    int priority;
    Student::Detector detect;
};

bool okShown(InstructionBox* box) {
    QWidget* ok = box ? vx::okButton(box) : nullptr;
    // isHidden() tells whether the button itself was hidden, whatever its parents' state;
    // isVisible() would also depend on the windows around it.
    return ok && !ok->isHidden();
}

// One list for the whole process, built on first use. Screens added by a test stay in it for every
// later Student.
std::vector<Entry>& detectors() {
    static std::vector<Entry> list = [] {
        std::vector<Entry> l;
        // Asked first, since a modal message box covers whichever screen opened it and must be
        // answered before that one can go on.
        l.push_back({"Message", 100, []() -> QWidget* {
                         return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     }});
        l.push_back({"ResumeBox", 90, []() -> QWidget* {
                         InstructionBox* b = vxtest::screens().ResumeBox;
                         return okShown(b) ? b : nullptr;
                     }});
        l.push_back({"TopicPicker", 80, []() -> QWidget* { return vxtest::screens().TopicPicker.data(); }});
        l.push_back({"ItemInputBox", 70, []() -> QWidget* {
                         InstructionBox* b = vxtest::screens().ItemInputBox;
                         return okShown(b) ? b : nullptr;
                     }});
        l.push_back({"InputBox", 60, []() -> QWidget* {
                         InstructionBox* b = vxtest::screens().InputBox;
                         return okShown(b) ? b : nullptr;
                     }});
        // The publishing phase waits on the instruction box's OK button,
        // shown without its bar.
        l.push_back({"PublishingMenu", 40, []() -> QWidget* {
                         // Both this and the next detector look at the instruction box's OK
                         // button. The menu has the higher priority, so it wins while its window
                         // exists; the plain box also needs its button bar showing.
                         return okShown(vxtest::screens().InstructionBox) ? vxtest::screens().PublishingMenu.data() : nullptr;
                     }});
        l.push_back({"InstructionBox", 30, []() -> QWidget* {
                         InstructionBox* b = vxtest::screens().InstructionBox;
                         if (!okShown(b)) return nullptr;
                         QWidget* bar = vx::buttonBar(b);
                         return bar && !bar->isHidden() ? b : nullptr;
                     }});
        return l;
    }();
    return list;
}

// Checks what a real student would need, a button that can be seen and used, so a script cannot
// press something out of reach. Callers pass null for a missing window or button and get the
// failure from here.
void click(QWidget* button, const QString& what) {
    if (!button) {
        Student::fail("there is no " + what + " to press");
        return;
    }
    if (!button->isVisible() || !button->isEnabled()) {
        Student::fail(what + " cannot be pressed (hidden or disabled)");
        return;
    }
    clickAt(button);
}

}  // namespace

// The student that fail() reports to. Actions are free functions without a Student at hand, so
// they reach it through this pointer; a newer Student takes it over.
Student* Student::active_ = nullptr;

namespace {
// Printed until the test framework's report is set (student_report.cpp).
std::function<void(const QString&)>& strayReport() {
    // A static inside a function, so it is ready even if the setter is called during another
    // file's static initialization.
    static std::function<void(const QString&)> report = [](const QString& message) {
        std::fprintf(stderr, "student: %s\n", qPrintable(message));
    };
    return report;
}
void strayFailure(const QString& message) { strayReport()(message); }
}  // namespace

void Student::setStrayFailureReport(std::function<void(const QString&)> report) { strayReport() = std::move(report); }

// Needs the application object to exist, since the event dispatcher comes with it. All connections
// and timers hang on context_, so deleting that one object detaches the student.
Student::Student(int timeoutMs) : context_(new QObject) {
    active_ = this;
    // Emitted just before the loop sleeps, when the program has handled its events and is waiting
    // for input.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, context_,
                     [this] { idle(); });
    timer_ = new QTimer(context_);
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, context_, [this] {
        fail(QString("no progress within the time limit: expected %1, the program waits at \"%2\"")
                 .arg(describeStep(next_), currentScreen()));
    });
    // Started once for the whole script; completed steps do not extend the limit.
    timer_->start(timeoutMs);
}

Student::~Student() {
    // A newer Student may have taken the pointer over, and must keep it.
    if (active_ == this) active_ = nullptr;
    delete context_;
}

Student& Student::expect(const QString& screen, Action action, const QString& note) {
    steps_.push_back({screen, std::move(action), note});
    return *this;
}

void Student::addScreen(const QString& name, int priority, Detector detector) {
    auto& d = detectors();
    d.push_back({name, priority, std::move(detector)});
    // The stable sort keeps screens of equal priority in the order they were added.
    std::stable_sort(d.begin(), d.end(), [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
}

// Returns the name of the first screen whose detector finds a widget, or an empty string with a
// null widget when nothing is waiting.
QString Student::currentScreen(QWidget** widget) {
    auto& d = detectors();
    std::stable_sort(d.begin(), d.end(), [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
    for (const Entry& e : d) {
        if (QWidget* w = e.detect()) {
            if (widget) *widget = w;
            return e.name;
        }
    }
    if (widget) *widget = nullptr;
    return QString();
}

void Student::fail(const QString& message) {
    if (active_) {
        active_->failures_ << message;
        // Stops idle() and act() from taking further steps while the application winds down.
        active_->done_ = true;
    } else {
        strayFailure(message);
    }
    vx::terminateApplication();
}

QString Student::describeStep(int index) const {
    // Reached when the time limit strikes after the last step: with 3 steps next_ is then 3, while
    // index 2 is still shown as "step 3".
    if (index >= int(steps_.size())) return "the end of the student's script";
    const Step& s = steps_[index];
    QString d = QString("step %1 \"%2\"").arg(index + 1).arg(s.screen);
    if (!s.note.isEmpty()) d += " (" + s.note + ")";
    return d;
}

void Student::idle() {
    // The loop can go idle again before the timer fires; scheduled_ keeps it to one pending act().
    if (done_ || scheduled_ || vx::terminating()) return;
    scheduled_ = true;
    // Answering is left to a timer event, so actions run from inside the loop and not from within
    // the dispatcher's signal. The timer also wakes the loop that was about to sleep.
    QTimer::singleShot(0, context_, [this] { act(); });
}

void Student::act() {
    // Cleared first: an answer may open a message box whose own loop must
    // be answered while this one is still running.
    scheduled_ = false;
    if (done_ || vx::terminating()) return;
    QWidget* widget = nullptr;
    const QString screen = currentScreen(&widget);
    if (screen.isEmpty()) {
        armed_.clear();
        return;  // nothing waits for the student
    }
    // A wait that has just ended may still be unwinding when the loop goes
    // idle once more: answer only a screen seen on two idle passes in a row.
    const QString signature = screen + QString::number(quintptr(widget));
    if (armed_ != signature) {
        // This pass woke the loop, so it goes idle again right after.
        armed_ = signature;
        return;
    }
    // The next screen starts unarmed, even if it is the same widget again: it takes two fresh
    // passes before it is answered.
    armed_.clear();
    // A screen still waiting after the last step is a failure, so scripts must include the step
    // that ends the lesson.
    if (next_ >= int(steps_.size())) {
        fail(QString("the student's script has ended, but the program waits at \"%1\"").arg(screen));
        return;
    }
    const Step& step = steps_[next_];
    if (step.screen != screen) {
        QString found = screen;
        // The text of an unexpected message usually explains the mismatch, so it goes into the
        // report.
        if (auto* box = qobject_cast<QMessageBox*>(widget)) found += ": " + box->text();
        fail(QString("expected %1, found \"%2\"").arg(describeStep(next_), found));
        return;
    }
    seen_ << screen;
    // Advanced before the action runs: the action may open a message box whose nested loop calls
    // act() again, and that call must find the following step.
    ++next_;
    step.action(widget);
}

// --- answers ---

Action pressOk() {
    return [](QWidget* screen) {
        if (auto* box = qobject_cast<InstructionBox*>(screen)) {
            click(vx::okButton(box), "OK button");
        } else {
            Student::fail("pressOk on a screen that is not a box");
        }
    };
}

Action typeAndOk(const QString& text) {
    // The text is captured by value, because the action runs long after the call that built it has
    // returned.
    return [text](QWidget* screen) {
        auto* box = qobject_cast<InstructionBox*>(screen);
        if (!box) {
            Student::fail("typeAndOk on a screen that is not a box");
            return;
        }
        QWidget* memo = vx::focusInputBox(vxtest::screens(), box);
        if (!memo) {
            Student::fail("the input box has no text area");
            return;
        }
        typeText(memo, text);
        // The answer is sent with the Return key, so this exercises the keyboard path; pressOk()
        // covers the button.
        pressKey(memo, Qt::Key_Return);
    };
}

Action pressCancel() {
    return [](QWidget* screen) {
        auto* box = qobject_cast<InstructionBox*>(screen);
        // A screen of another kind gives a null button here, which click() reports as a failure.
        click(box ? box->CancelB : nullptr, "Cancel button");
    };
}

Action pickTopic(int page) {
    return [page](QWidget* screen) {
        auto* picker = qobject_cast<TopicPickerDialog*>(screen);
        if (!picker) {
            Student::fail("pickTopic on a screen that is not the topic picker");
            return;
        }
        QTabWidget* tabs = picker->PageControl1;
        // Checked before the tab is set, since setCurrentIndex() ignores an index out of range and
        // the wrong topic would be confirmed.
        if (page < 1 || page > tabs->count()) {
            Student::fail(QString("the topic picker has no page %1 (it has %2)").arg(page).arg(tabs->count()));
            return;
        }
        tabs->setCurrentIndex(page - 1);  // pages are numbered from 1
        click(picker->BitBtn1, "Yes button");
    };
}

Action exitGame() {
    // The screen passed in is ignored: the button belongs to the game window, which stays behind
    // whatever box is waiting.
    return [](QWidget*) {
        auto* game = qobject_cast<TGameF*>(vxtest::screens().GameF.data());
        click(game ? game->ExitB : nullptr, "Exit button");
    };
}

Action pressReview() {
    return [](QWidget*) {
        auto* game = qobject_cast<TGameF*>(vxtest::screens().GameF.data());
        click(game ? game->ReviewB : nullptr, "Review button");
    };
}

Action newTopic() {
    return [](QWidget*) {
        PublishingMenuWindow* menu = vxtest::screens().PublishingMenu;
        if (!menu) {
            Student::fail("there is no publishing menu");
            return;
        }
        click(menu->NewPB, "New Topic button");
    };
}

// NoButton means that the caller does not care which button closes the message; the first one in
// the box is then clicked.
Action answerMessage(const QString& text) { return answerMessage(text, QMessageBox::NoButton); }

Action answerMessage(const QString& text, QMessageBox::StandardButton button) {
    return [text, button](QWidget* screen) {
        auto* box = qobject_cast<QMessageBox*>(screen);
        if (!box) {
            Student::fail("answerMessage on a screen that is not a message box");
            return;
        }
        if (box->text() != text) {
            Student::fail(QString("expected the message \"%1\", found \"%2\"").arg(text, box->text()));
            // The box is closed even after a failure, since its own loop would otherwise keep the
            // program waiting in it.
            box->done(0);
            return;
        }
        QAbstractButton* chosen = button == QMessageBox::NoButton ? nullptr : box->button(button);
        if (button != QMessageBox::NoButton && !chosen) {
            Student::fail(QString("the message \"%1\" has no such button").arg(text));
            box->done(0);
            return;
        }
        const QList<QAbstractButton*> buttons = box->buttons();
        if (!chosen && !buttons.isEmpty()) chosen = buttons.first();
        if (chosen) chosen->click();
        else box->done(0);
    };
}

// Runs the check while the screen is still up, then the answer. With an empty `then` the screen
// stays open, so the next step must expect the same screen again; several checks can be chained on
// one screen that way.
Action checkThen(std::function<void()> check, Action then) {
    return [check = std::move(check), then = std::move(then)](QWidget* screen) {
        check();
        if (then) then(screen);
    };
}

}  // namespace vxtest
