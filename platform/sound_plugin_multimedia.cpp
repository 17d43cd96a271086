// The sound plugin where PulseAudio's simple API is not there to build on:
// the multimedia library's sound effect behind the program's SoundOutput
// interface. Built as a module of its own so that only a lesson that plays a
// sound loads the multimedia stack.
#include "platform/sound_output.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class EffectOutput final : public vx::SoundOutput {
public:
    bool open(const QString& path) override {
        // Without an output device the effect would only complain.
        if (QMediaDevices::audioOutputs().isEmpty()) return false;
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path));
        return !failed();
    }
    void play() override {
        if (!effect_) return;
        effect_->stop();
        effect_->play();
    }
    bool failed() const override { return !effect_ || effect_->status() == QSoundEffect::Error; }

private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

extern "C" Q_DECL_EXPORT vx::SoundOutput* vexumCreateSoundOutput() { return new EffectOutput; }
