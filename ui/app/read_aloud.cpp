#include "ui/app/read_aloud.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QToolButton>

#include "core/text.h"
#include "platform/speech.h"
#include "ui/session/session.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/list_workspace.h"

namespace vx {

ReadAloud::ReadAloud(Session& session, QMdiArea* area, QToolButton* button, QObject* parent)
    : QObject(parent), session_(session), area_(area), button_(button) {
    button_->setCheckable(true);
    button_->hide();
    // At the toolbar's right end, clear of the designed buttons and of the
    // reward picture and message.
    if (QWidget* bar = button_->parentWidget()) bar->installEventFilter(this);
}

bool ReadAloud::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == button_->parentWidget()) {
        auto* bar = static_cast<QWidget*>(watched);
        button_->move(bar->width() - button_->width() - 8, button_->y());
    }
    return QObject::eventFilter(watched, event);
}

ReadAloud::~ReadAloud() = default;

void ReadAloud::prepare() {
    enabled_ = session_.settings.ReadAloud && systemSpeechAvailable();
    button_->setVisible(enabled_);
}

bool ReadAloud::speaking() const { return engine_ && engine_->speaking(); }

namespace {

QMdiSubWindow* windowInFront(QMdiArea* area) {
    if (QMdiSubWindow* active = area->activeSubWindow(); active && active->isVisible()) return active;
    const auto windows = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized()) return *it;
    return nullptr;
}

}  // namespace

QString ReadAloud::textInFront(QTextEdit** source) const {
    if (source) *source = nullptr;
    QMdiSubWindow* front = windowInFront(area_);
    if (!front) return {};
    QTextEdit* edit = nullptr;
    if (auto* box = qobject_cast<InstructionBox*>(front)) {
        edit = box->Memo;
        // An input box the student has not typed in yet: the directions
        // above it are what there is to hear.
        const Screens& screens = session_.screens;
        const bool input = box == screens.InputBox || box == screens.ItemInputBox;
        if (input && edit->toPlainText().trimmed().isEmpty() && screens.InstructionBox)
            edit = screens.InstructionBox->Memo;
    } else if (qobject_cast<PublishingMenuWindow*>(front->widget())) {
        // The menu itself holds only buttons: what the student wants to hear
        // is the paragraph beside it.
        if (InstructionBox* draft = session_.screens.DraftBox) edit = draft->Memo;
    } else if (auto* list = qobject_cast<ListWorkspace*>(front)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            if (!list->isMarker(i)) items << toQt(list->itemText(i));
        return items.join(QLatin1Char('\n'));
    } else {
        for (QTextEdit* e : front->findChildren<QTextEdit*>())
            if (e->isVisible()) {
                edit = e;
                break;
            }
    }
    if (!edit) return {};
    if (source) *source = edit;
    return edit->toPlainText();
}

void ReadAloud::toggle() {
    if (!enabled_) return;
    if (speaking()) {
        engine_->stop();
        button_->setChecked(false);
        return;
    }
    QTextEdit* source = nullptr;
    const QString text = textInFront(&source);
    if (text.trimmed().isEmpty()) {
        button_->setChecked(false);
        return;
    }
    if (!engine_) {
        // Started at the first use: loading a voice takes a moment that a
        // lesson which never reads aloud should not pay.
        engine_ = createSystemSpeechEngine();
        if (!engine_) {
            enabled_ = false;
            button_->hide();
            return;
        }
        connect(engine_.get(), &SpeechEngine::speakingChanged, this, &ReadAloud::onSpeakingChanged);
        connect(engine_.get(), &SpeechEngine::wordReached, this, &ReadAloud::onWordReached);
    }
    clearHighlight();
    source_ = source;
    reading_ = text;
    engine_->say(text);
    button_->setChecked(engine_->speaking());
}

void ReadAloud::onSpeakingChanged(bool speaking) {
    button_->setChecked(speaking);
    if (!speaking) clearHighlight();
}

void ReadAloud::onWordReached(int start, int length) {
    // The box may have been closed or given a new text since reading began.
    if (!source_ || source_->toPlainText() != reading_) return;
    if (start < 0 || length <= 0 || start + length > reading_.size()) return;
    QTextEdit::ExtraSelection word;
    word.cursor = QTextCursor(source_->document());
    word.cursor.setPosition(start);
    word.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    word.format.setBackground(QColor(255, 255, 0));
    word.format.setForeground(Qt::black);
    source_->setExtraSelections({word});
}

void ReadAloud::clearHighlight() {
    if (source_) source_->setExtraSelections({});
}

}  // namespace vx
