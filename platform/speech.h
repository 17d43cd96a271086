#pragma once
// Reading a text aloud. The program talks to a SpeechEngine; the system's
// text-to-speech service is one, tests put a fake in its place.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vx {

class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechEngine() override;
    // Starts reading `text`, ending any reading still going on.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    virtual bool speaking() const = 0;

signals:
    // Reading began or ended (finished, stopped or failed).
    void speakingChanged(bool speaking);
    // The engine reached the word at [start, start + length) of the text
    // being read. Only engines that report word positions emit it.
    void wordReached(int start, int length);
};

// Whether the system can read aloud at all: a sound server is there to hear
// it on (audio_output.h) and a text-to-speech engine is installed. Loads the
// speech plugin at the first call that finds a sound server, which a lesson
// start makes, never the start-up; without a server it loads nothing.
bool systemSpeechAvailable();
// The system's engine, or null when it cannot be started.
std::unique_ptr<SpeechEngine> createSystemSpeechEngine();

// Tests replace the system's engine: while a factory is set, availability
// is "the factory is set" and engines come from it.
using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
void setSpeechEngineFactory(SpeechEngineFactory factory);

}  // namespace vx
