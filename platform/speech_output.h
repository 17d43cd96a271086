#pragma once
// The system's text-to-speech behind a plain interface. It lives in a plugin
// beside the program, loaded when a lesson first asks whether it can read
// aloud, so that a start never pays for the speech, multimedia and audio
// libraries. Header-only: the plugin needs nothing of the program.
#include <QString>
#include <functional>

namespace vx {

class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Starts reading `text`, ending any reading still going on.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    virtual bool speaking() const = 0;
    // Called whenever reading begins or ends (finished, stopped or failed).
    virtual void setSpeakingChanged(std::function<void(bool)> changed) = 0;
};

}  // namespace vx

// The plugin's entry points: whether an engine is installed, and
// a started engine the caller owns (null when it cannot be started).
extern "C" {
using VexumSpeechAvailable = bool (*)();
using VexumCreateSpeechOutput = vx::SpeechOutput* (*)();
}
#define VEXUM_SPEECH_AVAILABLE "vexumSpeechAvailable"
#define VEXUM_SPEECH_ENTRY "vexumCreateSpeechOutput"
