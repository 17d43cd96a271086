#pragma once
// The game window's one wave player. The device is reopened only when the
// sound file changes; each play starts the sound from its beginning and
// returns without waiting for it to end. A machine without a sound output
// stays silent and reports nothing.
#include <QObject>
#include <QString>
#include <functional>

class QSoundEffect;

namespace vx {

class WavePlayer : public QObject {
    Q_OBJECT
public:
    explicit WavePlayer(QObject* parent = nullptr);
    ~WavePlayer() override;

    // Plays the wave file at `path` from its start.
    void play(const QString& path);
    // The file the device is open on (empty before the first sound).
    QString currentFile() const { return file_; }
    // How many times the device was (re)opened; one per change of file.
    int openCount() const { return opens_; }

    // Tests listen here: called with the path of every sound played, whether
    // or not a device could make it heard.
    using Observer = std::function<void(const QString& path)>;
    static void setObserver(Observer observer);

private:
    QSoundEffect* effect_ = nullptr;
    QString file_;
    int opens_ = 0;
};

}  // namespace vx
