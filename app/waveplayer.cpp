/*
 * Keeps one sound effect between calls, so repeating a path restarts it without loading the file
 * again.
 */
#include "app/waveplayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vx {
namespace {
WavePlayer::Observer& observer() {
    static WavePlayer::Observer o;
    return o;
}
}  // namespace

WavePlayer::WavePlayer(QObject* parent) : QObject(parent) {}
WavePlayer::~WavePlayer() = default;

void WavePlayer::setObserver(Observer o) { observer() = std::move(o); }

void WavePlayer::play(const QString& path) {
    if (observer()) observer()(path);
    if (path != file_) {
        file_ = path;
        // Counted before the device check: playing a, a, b gives 2 even without an output.
        ++opens_;
        if (effect_) {
            effect_->stop();
            effect_->deleteLater();
            effect_ = nullptr;
        }
        // Without an output device the effect would only complain.
        if (QMediaDevices::audioOutputs().isEmpty()) return;
        effect_ = new QSoundEffect(this);
        effect_->setSource(QUrl::fromLocalFile(path));
    }
    // Null when this path's first play found no output; repeats of it then stay silent.
    if (!effect_) return;
    effect_->stop();
    effect_->play();
}

}  // namespace vx
