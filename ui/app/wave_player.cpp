#include "ui/app/wave_player.h"

#include "platform/audio_output.h"
#include "platform/plugins.h"

namespace vx {
namespace {
WavePlayer::Observer& observer() {
    static WavePlayer::Observer o;
    return o;
}
}  // namespace

WavePlayer::WavePlayer(QObject* parent, SoundOutputFactory outputs)
    : QObject(parent), outputs_(outputs ? std::move(outputs) : soundPluginOutputs()) {}
WavePlayer::~WavePlayer() = default;

void WavePlayer::setObserver(Observer o) { observer() = std::move(o); }

void WavePlayer::play(const QString& path) {
    if (observer()) observer()(path);
    if (output_ && output_->failed()) {
        // The device or the file gave up since it was opened: open afresh.
        output_.reset();
        file_.clear();
    }
    if (path != file_ || !output_) {
        output_.reset();
        file_.clear();
        std::unique_ptr<SoundOutput> output = outputs_();
        // No device, no plugin or a file that cannot be played: silent this
        // time, and nothing remembered, so the next play tries again.
        if (!output || !output->open(path)) return;
        output_ = std::move(output);
        file_ = path;
        ++opens_;
    }
    output_->play();
}

SoundOutputFactory soundPluginOutputs() {
    return []() -> std::unique_ptr<SoundOutput> {
        // No sound server: nothing could be heard, and the plugin would load
        // the whole audio stack only to find that out. Asked again at the
        // next sound, so that a server started later is used.
        if (!soundServerReachable()) return nullptr;
        // Loaded once and never unloaded: outputs made by it live on.
        const auto create =
            reinterpret_cast<VexumCreateSoundOutput>(pluginEntry(QStringLiteral("vexum-sound"), VEXUM_SOUND_ENTRY));
        return std::unique_ptr<SoundOutput>(create ? create() : nullptr);
    };
}

}  // namespace vx
