/*
 * Settles a shortcut Qt found ambiguous by scanning the receiver's whole top-level window for
 * visible, enabled holders of the letter and ranking them by the MDI child window around them. The
 * lowest rank wins: a button is clicked, a label hands the focus to its buddy. On false nothing
 * was pressed or moved.
 */
#include "ui/app/mnemonics.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcutEvent>
#include <QWidget>

#include <climits>

namespace vx {
namespace {

QMdiSubWindow* childWindowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
    return nullptr;
}

// Lower is nearer to the student's work: the active child window, then the
// other child windows from the most recently used, then the rest.
int nearness(QWidget* w) {
    QMdiSubWindow* sub = childWindowOf(w);
    if (!sub) return INT_MAX;
    QMdiArea* area = sub->mdiArea();
    if (!area) return INT_MAX - 1;
    if (sub == area->activeSubWindow()) return 0;
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    const int index = int(history.indexOf(sub));
    // The history runs from oldest to newest: of three windows, index 2 gives 2 and index 0 gives
    // 4, leaving 0 to the active one.
    return index < 0 ? INT_MAX - 1 : 1 + int(history.size()) - index;
}

bool holdsLetter(QWidget* w, const QKeySequence& key) {
    if (!w->isVisible() || !w->isEnabled()) return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->shortcut() == key;
    // Requiring a buddy here lets resolveSharedMnemonic() use buddy() without a null test.
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->buddy() && label->buddy()->isEnabled() && QKeySequence::mnemonic(label->text()) == key;
    return false;
}

}  // namespace

bool resolveSharedMnemonic(QObject* receiver, QShortcutEvent* event) {
    if (!event->isAmbiguous()) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return false;
    QWidget* top = widget->window();
    QWidget* chosen = nullptr;
    int best = INT_MAX;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!holdsLetter(w, event->key())) continue;
        const int n = nearness(w);
        // Without !chosen a holder ranked INT_MAX, one outside the child windows, could never win;
        // ties keep the first found.
        if (!chosen || n < best) {
            chosen = w;
            best = n;
        }
    }
    if (!chosen) return false;
    if (auto* button = qobject_cast<QAbstractButton*>(chosen)) {
        button->animateClick();
    } else if (auto* label = qobject_cast<QLabel*>(chosen)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
}

}  // namespace vx
