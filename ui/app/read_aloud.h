#pragma once
// Read-aloud: the game window's "Read aloud" button (and F6) reads the text
// of the lesson window in front (directions, a help text, the typed answer,
// the draft, or the paragraph beside the publishing menu) and stops when
// pressed again. Where the engine reports word positions the word being read
// is highlighted in its box; the text itself is never touched.
//
// The button is shown only when Game.ini allows it ("Read Aloud" in
// "Multimedia") and the system can speak; otherwise nothing of the game
// window changes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QTextEdit;
class QToolButton;
class QMdiArea;

namespace vx {

class SpeechEngine;
struct Session;

class ReadAloud : public QObject {
    Q_OBJECT
public:
    // `session`: whose setting allows reading and whose boxes are read.
    ReadAloud(Session& session, QMdiArea* area, QToolButton* button, QObject* parent = nullptr);
    ~ReadAloud() override;

    // At the lesson start: shows or hides the button by the setting and the
    // system's speech, before the student sees the toolbar.
    void prepare();
    bool enabled() const { return enabled_; }
    // The button and F6: reads the window in front, or stops a reading.
    void toggle();
    bool speaking() const;

    // What toggle() would read now, and the text area it comes from (null
    // when the text is gathered from a list).
    QString textInFront(QTextEdit** source = nullptr) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSpeakingChanged(bool speaking);
    void onWordReached(int start, int length);
    void clearHighlight();

    Session& session_;
    QMdiArea* area_;
    QToolButton* button_;
    bool enabled_ = false;
    std::unique_ptr<SpeechEngine> engine_;
    QPointer<QTextEdit> source_;
    QString reading_;
};

}  // namespace vx
