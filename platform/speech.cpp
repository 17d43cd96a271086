#include "platform/speech.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTextToSpeech>

namespace vx {

SpeechEngine::~SpeechEngine() = default;

namespace {

SpeechEngineFactory& factoryOverride() {
    static SpeechEngineFactory factory;
    return factory;
}

// Qt's text-to-speech of this Qt version reports states only, no word
// positions, so wordReached is never emitted and no word is highlighted.
class SystemSpeechEngine : public SpeechEngine {
public:
    explicit SystemSpeechEngine(QTextToSpeech* tts) : tts_(tts) {
        tts_->setParent(this);
        connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            const bool now = state == QTextToSpeech::Speaking;
            if (now == speaking_) return;
            speaking_ = now;
            emit speakingChanged(now);
        });
    }
    void say(const QString& text) override { tts_->say(text); }
    void stop() override { tts_->stop(QTextToSpeech::BoundaryHint::Immediate); }
    bool speaking() const override { return speaking_; }

private:
    QTextToSpeech* tts_;
    bool speaking_ = false;
};

}  // namespace

void setSpeechEngineFactory(SpeechEngineFactory factory) { factoryOverride() = std::move(factory); }

bool systemSpeechAvailable() {
    if (factoryOverride()) return true;
    if (QTextToSpeech::availableEngines().isEmpty()) return false;
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<SpeechEngine> createSystemSpeechEngine() {
    if (factoryOverride()) return factoryOverride()();
    if (!systemSpeechAvailable()) return nullptr;
    auto* tts = new QTextToSpeech;
    if (tts->state() == QTextToSpeech::Error) {
        delete tts;
        return nullptr;
    }
    return std::make_unique<SystemSpeechEngine>(tts);
}

}  // namespace vx
