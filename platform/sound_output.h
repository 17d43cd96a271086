#pragma once
// One sound output: a wave file opened on the machine's audio device and
// played from its start. The output behind the program's wave player lives in
// a plugin beside the program, loaded at the first sound that finds a sound
// server (audio_output.h), so that a start, a lesson with the sound off and a
// machine without sound never pay for the audio libraries.
// The interface is header-only: the plugin needs nothing of the program.
#include <QString>
#include <functional>
#include <memory>

namespace vx {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Prepares `path` for playing; false when there is no output device or
    // the file cannot be played, and the output is then of no use.
    virtual bool open(const QString& path) = 0;
    // Starts the sound from its beginning; returns at once.
    virtual void play() = 0;
    // True once the output has given up on its file since open() (the file
    // could not be decoded, the device went away).
    virtual bool failed() const = 0;
};

// Makes one output, or null when no sound can be made on this machine.
using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>()>;

}  // namespace vx

// The plugin's one entry point: a new output the caller owns, or null.
extern "C" {
using VexumCreateSoundOutput = vx::SoundOutput* (*)();
}
#define VEXUM_SOUND_ENTRY "vexumCreateSoundOutput"
