// The speech plugin: Qt's text-to-speech behind the program's SpeechOutput
// interface, built as a module of its own (see speechoutput.h).
#include "platform/speech_output.h"

#include <QTextToSpeech>
#include <memory>

namespace {

// Qt's text-to-speech of this Qt version reports states only, no word
// positions, so no word is highlighted while the system reads.
class SystemSpeechOutput final : public vx::SpeechOutput {
public:
    explicit SystemSpeechOutput(std::unique_ptr<QTextToSpeech> tts) : tts_(std::move(tts)) {
        QObject::connect(tts_.get(), &QTextToSpeech::stateChanged, [this](QTextToSpeech::State state) {
            const bool now = state == QTextToSpeech::Speaking;
            if (now == speaking_) return;
            speaking_ = now;
            if (changed_) changed_(now);
        });
    }
    void say(const QString& text) override { tts_->say(text); }
    void stop() override { tts_->stop(QTextToSpeech::BoundaryHint::Immediate); }
    bool speaking() const override { return speaking_; }
    void setSpeakingChanged(std::function<void(bool)> changed) override { changed_ = std::move(changed); }

private:
    std::unique_ptr<QTextToSpeech> tts_;
    std::function<void(bool)> changed_;
    bool speaking_ = false;
};

// The program loads this plugin only once it has found a sound server to
// hear the engine on (audio_output.h).
bool available() { return !QTextToSpeech::availableEngines().isEmpty(); }

}  // namespace

extern "C" Q_DECL_EXPORT bool vexumSpeechAvailable() { return available(); }

extern "C" Q_DECL_EXPORT vx::SpeechOutput* vexumCreateSpeechOutput() {
    if (!available()) return nullptr;
    auto tts = std::make_unique<QTextToSpeech>();
    // An engine that found no audio device says so at once in its error text
    // while its state still reads Ready (and its error reason reads
    // Initialization even for an engine that speaks, so that is no guide).
    if (tts->state() == QTextToSpeech::Error || !tts->errorString().isEmpty()) return nullptr;
    return new SystemSpeechOutput(std::move(tts));
}
