#pragma once
// Helpers of the publishing tests: a signed-in student, and answering the
// program's message boxes the way a student would.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <ostream>

#include "core/text.h"
#include "platform/wait.h"
#include "support/signed_in.h"
#include "support/wait_until.h"
#include "ui/session/session.h"

// Readable strings in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace pubtest {

// SMITH, JOHN of class 5A, named for the files only: no slot is taken, so
// nothing saves a record; records in STUDENTS.TLN, paragraphs saved as ".DOC".
inline vxtest::SignedInStudent::Options johnSmith() {
    vxtest::SignedInStudent::Options o;
    o.name = "SMITH, JOHN";
    o.recordFile = "STUDENTS.TLN";
    o.signIn = false;
    return o;
}

// Answers the next message boxes, in order, with the given buttons; records
// the text and caption of each.
class MessageAnswerer : public QObject {
public:
    struct Seen {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
    };
    explicit MessageAnswerer(std::vector<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(10);
    }
    const std::vector<Seen>& seen() const { return seen_; }
    bool done() const { return next_ >= answers_.size(); }

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == last_) return;
        last_ = box;
        seen_.push_back({box->windowTitle(), box->text(), box->standardButtons(), box->icon()});
        if (next_ < answers_.size()) {
            QAbstractButton* button = box->button(answers_[next_++]);
            if (button != nullptr) {
                button->click();
                return;
            }
        }
        box->reject();
    }
    std::vector<QMessageBox::StandardButton> answers_;
    size_t next_ = 0;
    std::vector<Seen> seen_;
    QTimer timer_;
    QPointer<QMessageBox> last_;
};

}  // namespace pubtest
