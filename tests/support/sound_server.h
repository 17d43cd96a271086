#pragma once
// The sound server a test sees. While a SoundRuntime lives, XDG_RUNTIME_DIR
// points at an empty temporary folder and PULSE_SERVER is unset, so that no
// server of the machine's user reaches the test; both are put back at its
// end. A private PulseAudio server with a null sink can be started in it,
// and what that sink plays recorded from its monitor.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include "support/saved_environment.h"

namespace vxtest {

class SoundRuntime {
public:
    SoundRuntime();
    ~SoundRuntime();
    SoundRuntime(const SoundRuntime&) = delete;
    SoundRuntime& operator=(const SoundRuntime&) = delete;

    QString runtimeDir() const;  // the test's XDG_RUNTIME_DIR
    // A system-wide server (/run/pulse/native) reaches every process: a
    // test that needs no server at all cannot run where one is.
    static bool systemWideServer();
    static bool pulseAudioInstalled();

    // Starts PulseAudio with one null sink in the runtime folder (and a home
    // of its own) and waits until it takes connections; false when it did
    // not, with its output in `log`.
    bool startServer(QString& log);
    // Ends the server (the recording with it).
    void stopServer();
    // Starts recording the null sink's monitor as 16-bit mono samples at
    // `rate` and waits until samples arrive.
    bool startRecording(int rate);
    // What was recorded so far.
    QVector<qint16> recorded() const;

private:
    SavedEnvironment saved_{"XDG_RUNTIME_DIR", "PULSE_SERVER"};
    QTemporaryDir root_;
    QProcess server_, recorder_;
};

// Which of the audio libraries and the program's sound and speech plugins
// this process has loaded, by the names in /proc/self/maps.
QStringList loadedAudioLibraries();

}  // namespace vxtest
