// The sound plugin on a real sound server: a private PulseAudio server with
// a null sink, whose monitor is recorded, shows what reached it. Skipped
// only where PulseAudio is not installed.
#include <gtest/gtest.h>

#include <QVector>
#include <cstdlib>

#include "platform/plugins.h"
#include "platform/speech.h"
#include "support/sound_server.h"
#include "support/testdirs.h"
#include "support/wave_bytes.h"
#include "support/wait_until.h"
#include "ui/app/wave_player.h"

namespace {

// The course's sounds are 16-bit mono at this rate, in files with the plain
// 44-byte header; the monitor is recorded in the same form.
constexpr int Rate = 22050;
constexpr int Loud = 1000;

int ms(int samples) { return samples * 1000 / Rate; }

QVector<qint16> samplesOf(const char* name) {
    const QByteArray bytes = vxtest::readFile(vxtest::sourceDir() + "course/" + name).mid(44);
    return QVector<qint16>(reinterpret_cast<const qint16*>(bytes.constData()),
                           reinterpret_cast<const qint16*>(bytes.constData()) + bytes.size() / 2);
}

// Where the loud part of `samples` begins and ends, from `from` on (-1, -1
// when nothing is loud), and how many samples are loud.
struct LoudPart {
    int first = -1, last = -1, count = 0;
};
LoudPart loudPart(const QVector<qint16>& samples, int from = 0) {
    LoudPart part;
    for (int i = from; i < samples.size(); ++i)
        if (std::abs(samples[i]) > Loud) {
            if (part.first < 0) part.first = i;
            part.last = i;
            ++part.count;
        }
    return part;
}

class WithASoundServer : public ::testing::Test {
protected:
    ~WithASoundServer() override { vx::setPluginDirs({}); }
    void SetUp() override {
        if (!vxtest::SoundRuntime::pulseAudioInstalled()) GTEST_SKIP() << "pulseaudio (and parec) are not installed";
        QString log;
        ASSERT_TRUE(runtime.startServer(log)) << log.toStdString();
        ASSERT_TRUE(runtime.startRecording(Rate));
    }
    // Waits until the recording holds `ms` past the sample `at`.
    bool recordedPast(int at, int ms) {
        return vxtest::waitUntil([&] { return runtime.recorded().size() > at + ms * Rate / 1000; });
    }

    vxtest::SoundRuntime runtime;
    vxtest::TestDirs dirs;
    vx::SoundOutputFactory outputs = vx::soundPluginOutputs();
};

TEST_F(WithASoundServer, ASoundPlayedIsHeardWholeOnce) {
    // A folder without the plugin makes no outputs; a later one that has it
    // is still searched.
    vx::setPluginDirs({dirs.programDir()});
    EXPECT_EQ(outputs(), nullptr);
    vx::setPluginDirs({dirs.programDir(), vxtest::builtProgramDir()});
    vx::WavePlayer player(nullptr, outputs);
    // The sink was silent until now: the whole recording is the sound's.
    const int start = 0;
    player.play(vxtest::sourceDir() + "course/VXNEXT.WAV");
    EXPECT_EQ(player.openCount(), 1);
    const LoudPart sound = loudPart(samplesOf("VXNEXT.WAV"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded(), start).first >= 0; }))
        << "nothing of the sound reached the sink";
    const int heardAt = loudPart(runtime.recorded(), start).first;
    ASSERT_TRUE(recordedPast(heardAt, ms(sound.last) + 500));
    const LoudPart heard = loudPart(runtime.recorded(), start);
    // As loud for as long as the file, give or take the server's resampling
    // (and a gap where a loaded machine kept the samples from it a moment).
    EXPECT_NEAR(heard.count, sound.count, sound.count / 10);
    EXPECT_GE(ms(heard.last - heard.first), ms(sound.last - sound.first) - 30);
}

// Each sample format the reader takes reaches the server as the sound it is:
// the course's sound written again as 24- and 32-bit integers and as floats.
TEST_F(WithASoundServer, EverySampleFormatIsHeardAsTheSound) {
    const QVector<qint16> samples = samplesOf("VXNEXT.WAV");
    const LoudPart sound = loudPart(samples);
    struct Format {
        const char* name;
        quint16 tag, bits;
    };
    for (const Format& f : {Format{"24-bit", 1, 24}, Format{"32-bit", 1, 32}, Format{"floats", 3, 32}}) {
        QByteArray data;
        for (qint16 v : samples) {
            if (f.tag == 3) {
                const float x = float(v) / 32768.0f;
                data.append(reinterpret_cast<const char*>(&x), 4);
            } else {
                const qint32 x = qint32(v) * (f.bits == 24 ? 256 : 65536);
                data.append(reinterpret_cast<const char*>(&x), f.bits / 8);
            }
        }
        const QByteArray riff =
            vxtest::riff(vxtest::chunk("fmt ", vxtest::fmt(f.tag, 1, Rate, f.bits)) + vxtest::chunk("data", data));
        const QString path = dirs.programDir() + QString("/sound-%1.wav").arg(f.bits * 10 + f.tag);
        ASSERT_TRUE(vxtest::writeFile(path, riff));

        std::unique_ptr<vx::SoundOutput> output = outputs();
        ASSERT_NE(output, nullptr);
        ASSERT_TRUE(output->open(path)) << f.name;
        const int start = runtime.recorded().size();
        output->play();
        ASSERT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded(), start).first >= 0; })) << f.name;
        ASSERT_TRUE(recordedPast(loudPart(runtime.recorded(), start).first, ms(sound.last) + 300));
        EXPECT_NEAR(loudPart(runtime.recorded(), start).count, sound.count, sound.count / 10) << f.name;
    }
}

TEST_F(WithASoundServer, APlayWhileTheSoundGoesOnStartsItAgainAndTheOutputsEndStopsIt) {
    std::unique_ptr<vx::SoundOutput> output = outputs();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->open(vxtest::sourceDir() + "course/VXSTAR.WAV"));
    const LoudPart sound = loudPart(samplesOf("VXSTAR.WAV"));
    const int start = 0;
    output->play();
    ASSERT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded(), start).first >= 0; }));
    const int first = loudPart(runtime.recorded(), start).first;
    // 300 ms into the sound it starts again from its beginning: the rest of
    // the first play is not heard, neither before nor after the second.
    ASSERT_TRUE(recordedPast(first, 300));
    output->play();
    ASSERT_TRUE(recordedPast(first, 300 + ms(sound.last) + 600));
    const LoudPart heard = loudPart(runtime.recorded(), start);
    const int restartedAfter = ms(heard.last - heard.first) - ms(sound.last - sound.first);
    // Played on to its end first, the second play would begin some 600 ms
    // later than this.
    EXPECT_GE(restartedAfter, 250);
    EXPECT_LE(restartedAfter, 650);
    EXPECT_FALSE(output->failed());

    // Ending the output in the middle of the sound stops it there.
    const int again = runtime.recorded().size();
    output->play();
    ASSERT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded(), again).first >= 0; }));
    const int playing = loudPart(runtime.recorded(), again).first;
    ASSERT_TRUE(recordedPast(playing, 200));
    output.reset();
    ASSERT_TRUE(recordedPast(playing, ms(sound.last) + 500));
    EXPECT_LT(ms(loudPart(runtime.recorded(), again).last - playing), ms(sound.last) - 300);
}

TEST_F(WithASoundServer, AnOutputWhoseServerGoesAwayGivesUp) {
    std::unique_ptr<vx::SoundOutput> output = outputs();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->open(vxtest::sourceDir() + "course/VXSTAR.WAV"));
    output->play();
    ASSERT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded()).first >= 0; }));
    EXPECT_FALSE(output->failed());
    runtime.stopServer();
    EXPECT_TRUE(vxtest::waitUntil([&] { return output->failed(); }));
}

// A server that is started after a silent play is used by the next one.
TEST_F(WithASoundServer, IsUsedFromTheNextPlayWhenItComesLater) {
    vx::WavePlayer player(nullptr, outputs);
    {
        vxtest::SoundRuntime noServer;
        player.play(vxtest::sourceDir() + "course/VXNEXT.WAV");
        EXPECT_EQ(player.openCount(), 0);
    }
    const int start = runtime.recorded().size();
    player.play(vxtest::sourceDir() + "course/VXNEXT.WAV");
    EXPECT_EQ(player.openCount(), 1);
    EXPECT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded(), start).first >= 0; }));
}

// Read-aloud is offered at the first lesson start that finds the server, and
// what the system's engine reads reaches it.
TEST_F(WithASoundServer, ReadAloudIsOfferedOnceItIsThereAndHeard) {
    vx::setPluginDirs({vxtest::builtProgramDir()});
    {
        vxtest::SoundRuntime noServer;
        EXPECT_FALSE(vx::systemSpeechAvailable());
    }
    const bool available = vx::systemSpeechAvailable();
    EXPECT_TRUE(vxtest::loadedAudioLibraries().contains("vexum-speech"));
    if (!available) GTEST_SKIP() << "no speech engine is installed";
    std::unique_ptr<vx::SpeechEngine> engine = vx::createSystemSpeechEngine();
    ASSERT_NE(engine, nullptr);
    engine->say("Hello. This is a sentence long enough to be stopped while it is read.");
    ASSERT_TRUE(vxtest::waitUntil([&] { return engine->speaking(); }));
    EXPECT_TRUE(vxtest::waitUntil([&] { return loudPart(runtime.recorded()).first >= 0; }))
        << "nothing read reached the sink";
    engine->stop();
    EXPECT_TRUE(vxtest::waitUntil([&] { return !engine->speaking(); }));
}

}  // namespace
