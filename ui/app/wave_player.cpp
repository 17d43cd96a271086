#include "ui/app/wave_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "platform/audio_output.h"

namespace vx {
namespace {
WavePlayer::Observer& observer() {
    static WavePlayer::Observer o;
    return o;
}
}  // namespace

WavePlayer::WavePlayer(QObject* parent, SoundOutputFactory outputs)
    : QObject(parent), outputs_(outputs ? std::move(outputs) : soundPluginOutputs(soundPluginDirs())) {}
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

QStringList soundPluginDirs() {
    const QString here = QCoreApplication::applicationDirPath();
    return {here, QDir::cleanPath(here + "/../lib/vexum")};
}

SoundOutputFactory soundPluginOutputs(const QStringList& dirs) {
    auto create = std::make_shared<VexumCreateSoundOutput>(nullptr);
    return [create, dirs]() -> std::unique_ptr<SoundOutput> {
        // No sound server: nothing could be heard, and the plugin would load
        // the whole audio stack only to find that out. Asked again at the
        // next sound, so that a server started later is used.
        if (!soundServerReachable()) return nullptr;
        for (int i = 0; !*create && i < dirs.size(); ++i) {
            // Loaded once and never unloaded: outputs made by it live on.
            QLibrary plugin(dirs[i] + "/vexum-sound");
            *create = reinterpret_cast<VexumCreateSoundOutput>(plugin.resolve(VEXUM_SOUND_ENTRY));
        }
        return std::unique_ptr<SoundOutput>(*create ? (*create)() : nullptr);
    };
}

}  // namespace vx
