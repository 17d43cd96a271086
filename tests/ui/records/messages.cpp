/*
 * Answers message boxes from a 10 ms timer, so that a test can run code that blocks in one. Each
 * poll records the boxes that have newly appeared and presses the button a test queued, oldest
 * answer first. The timer needs a running event loop, which a modal box supplies itself.
 */
#include "support.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>


namespace vxtest {

MessageAnswerer::MessageAnswerer() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &MessageAnswerer::poll);
    timer_.start();
}

void MessageAnswerer::poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible() || box->property("vxAnswered").toBool()) continue;
        // Marked before the callback runs, so that a poll during the callback cannot record and
        // answer the same box twice.
        box->setProperty("vxAnswered", true);
        seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                         box->parentWidget() ? box->parentWidget()->window()->windowTitle() : QString()});
        QAbstractButton* button = nullptr;
        if (!answers_.empty()) {
            Answer a = answers_.front();
            answers_.pop_front();
            if (a.before) a.before();
            button = box->button(a.button);
        }
        // Reached without a button when no answer is queued or the box lacks the one asked for.
        if (!button) button = box->escapeButton();
        if (!button) button = box->defaultButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
        // The click is queued, so this poll finishes before the box reacts.
        if (button) QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }
}

QString MessageAnswerer::captions() const {
    QStringList all;
    for (const auto& m : seen_) all << m.caption;
    return all.join('|');
}

bool MessageAnswerer::sawText(const QString& text) const {
    for (const auto& m : seen_)
        if (m.text == text) return true;
    return false;
}

// The timer is stopped before the action, which may run events itself and would otherwise be
// started again.
void whenReady(std::function<bool()> condition, std::function<void()> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, condition, action] {
        if (!condition()) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

std::string bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace vxtest
