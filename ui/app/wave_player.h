#pragma once
// The game window's one wave player. The device is reopened only when the
// sound file changes; each play starts the sound from its beginning and
// returns without waiting for it to end. A machine without a sound output
// stays silent and reports nothing, and a sound that could not be opened is
// tried again at its next play: a sound device that appears later (or a
// plugin installed later) is used from then on.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/sound_output.h"

namespace vx {

class WavePlayer : public QObject {
    Q_OBJECT
public:
    // `outputs` makes the sound outputs; empty: the sound plugin's.
    explicit WavePlayer(QObject* parent = nullptr, SoundOutputFactory outputs = SoundOutputFactory());
    ~WavePlayer() override;

    // Plays the wave file at `path` from its start.
    void play(const QString& path);
    // The file the device is open on (empty while none is).
    QString currentFile() const { return file_; }
    // How many times the device was (re)opened on a file.
    int openCount() const { return opens_; }

    // Tests listen here: called with the path of every sound played, whether
    // or not a device could make it heard.
    using Observer = std::function<void(const QString& path)>;
    static void setObserver(Observer observer);

private:
    SoundOutputFactory outputs_;
    std::unique_ptr<SoundOutput> output_;
    QString file_;
    int opens_ = 0;
};

// The outputs of the sound plugin (platform/plugins.h); the factory makes
// null outputs while no sound server is reachable (and then loads no plugin)
// or the plugin cannot be loaded, and asks again each time.
SoundOutputFactory soundPluginOutputs();

}  // namespace vx
