#include "platform/speech.h"

#include "platform/audio_output.h"
#include "platform/plugins.h"
#include "platform/speech_output.h"

namespace vx {

SpeechEngine::~SpeechEngine() = default;

namespace {

SpeechEngineFactory& factoryOverride() {
    static SpeechEngineFactory factory;
    return factory;
}

// The system's engine: a SpeechOutput of the speech plugin, which tells this
// object when reading begins and ends.
class SystemSpeechEngine : public SpeechEngine {
public:
    explicit SystemSpeechEngine(std::unique_ptr<SpeechOutput> output) : output_(std::move(output)) {
        output_->setSpeakingChanged([this](bool now) { emit speakingChanged(now); });
    }
    ~SystemSpeechEngine() override { output_->setSpeakingChanged(nullptr); }
    void say(const QString& text) override { output_->say(text); }
    void stop() override { output_->stop(); }
    bool speaking() const override { return output_->speaking(); }

private:
    std::unique_ptr<SpeechOutput> output_;
};

}  // namespace

void setSpeechEngineFactory(SpeechEngineFactory factory) { factoryOverride() = std::move(factory); }

bool systemSpeechAvailable() {
    if (factoryOverride()) return true;
    // Without a sound server nothing read would be heard: the plugin, and
    // the speech and audio libraries it brings, stay unloaded until a lesson
    // starts on a machine that has one.
    if (!soundServerReachable()) return false;
    // The plugin, loaded once and never unloaded: engines made by it live on.
    const auto availableEntry =
        reinterpret_cast<VexumSpeechAvailable>(pluginEntry(QStringLiteral("vexum-speech"), VEXUM_SPEECH_AVAILABLE));
    return availableEntry && availableEntry();
}

std::unique_ptr<SpeechEngine> createSystemSpeechEngine() {
    if (factoryOverride()) return factoryOverride()();
    if (!soundServerReachable()) return nullptr;
    const auto create =
        reinterpret_cast<VexumCreateSpeechOutput>(pluginEntry(QStringLiteral("vexum-speech"), VEXUM_SPEECH_ENTRY));
    std::unique_ptr<SpeechOutput> output(create ? create() : nullptr);
    if (!output) return nullptr;
    return std::make_unique<SystemSpeechEngine>(std::move(output));
}

}  // namespace vx
