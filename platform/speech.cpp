#include "platform/speech.h"

#include <QFileInfo>
#include <QTextToSpeech>
#include <unistd.h>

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

bool audioServerReachable() {
    // Qt's audio on Linux plays through the sound server (PulseAudio, or
    // PipeWire in its place); asking Qt itself would load the multimedia
    // libraries at every lesson start, so look for the server's socket.
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) runtime = QStringLiteral("/run/user/%1").arg(getuid());
    return QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

bool systemSpeechAvailable() {
    if (factoryOverride()) return true;
    if (QTextToSpeech::availableEngines().isEmpty()) return false;
    return audioServerReachable();
}

std::unique_ptr<SpeechEngine> createSystemSpeechEngine() {
    if (factoryOverride()) return factoryOverride()();
    if (!systemSpeechAvailable()) return nullptr;
    auto* tts = new QTextToSpeech;
    // An engine that found no audio device says so at once, in its error
    // text (its error reason is not to be trusted in this Qt version: it
    // reads Initialization for an engine that speaks).
    if (tts->state() == QTextToSpeech::Error || !tts->errorString().isEmpty()) {
        delete tts;
        return nullptr;
    }
    return std::make_unique<SystemSpeechEngine>(tts);
}

}  // namespace vx
