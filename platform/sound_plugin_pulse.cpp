// The sound plugin on Linux: the program's wave files played on the sound
// server through PulseAudio's simple API (which PipeWire's pulse server
// speaks too), read by the program's own wave reader. Built as a module of
// its own, like the multimedia one it stands in for where the audio library
// is there, so that only a lesson that plays a sound loads any audio library.
#include <pulse/error.h>
#include <pulse/simple.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/sound_output.h"
#include "platform/wave_file.h"

namespace {

using std::chrono::milliseconds;

// The stream keeps little buffered ahead of the speaker, and the samples go
// to it in small pieces: a new play (or the end of the output) is seen
// within a piece, and stops the sound within the buffer.
constexpr int BufferMs = 200;
constexpr int PieceMs = 20;
// Past the server's own latency figure before a sound counts as heard.
constexpr milliseconds HeardMargin(100);

class PulseOutput final : public vx::SoundOutput {
public:
    ~PulseOutput() override { stopWorker(); }

    bool open(const QString& path) override {
        stopWorker();
        std::optional<vx::WaveSound> sound = vx::readWaveFile(path);
        if (!sound) return false;
        sound_ = std::move(*sound);
        quit_ = false;
        failed_ = false;
        requests_ = 0;
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;  // no thread to be had: silent, as without a device
        }
        return true;
    }

    void play() override {
        if (!worker_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++requests_;
        }
        wake_.notify_one();
    }

    bool failed() const override { return failed_; }

private:
    enum class Written { Whole, Interrupted, Failed };

    void stopWorker() {
        if (!worker_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

    // A new play or the end of the output is waiting (mutex_ held).
    bool interrupted(unsigned started) const { return quit_ || requests_ != started; }

    pa_sample_spec spec() const {
        pa_sample_spec s{};
        switch (sound_.bitsPerSample) {
        case 8: s.format = PA_SAMPLE_U8; break;
        case 24: s.format = PA_SAMPLE_S24LE; break;
        case 32: s.format = sound_.floating ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S32LE; break;
        default: s.format = PA_SAMPLE_S16LE; break;
        }
        s.rate = uint32_t(sound_.sampleRate);
        s.channels = uint8_t(sound_.channels);
        return s;
    }

    // Only the worker thread talks to the server: the simple API's calls
    // all block, and none may overlap.
    pa_simple* connect() const {
        const pa_sample_spec s = spec();
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(BufferMs * PA_USEC_PER_MSEC, &s));
        buffer.minreq = uint32_t(pa_usec_to_bytes(PieceMs * PA_USEC_PER_MSEC, &s));
        // Playing starts (and after the end of a sound, starts again) once a
        // piece is there; write() follows each sound with a piece of
        // silence, so that a shorter sound is played all the same.
        buffer.prebuf = buffer.minreq;
        buffer.fragsize = uint32_t(-1);
        int error = 0;
        return pa_simple_new(nullptr, "Vexum", PA_STREAM_PLAYBACK, nullptr, "Sound", &s, nullptr, &buffer, &error);
    }

    Written write(pa_simple* stream, unsigned started) {
        const pa_sample_spec s = spec();
        const size_t piece = pa_usec_to_bytes(PieceMs * PA_USEC_PER_MSEC, &s);
        const size_t total = size_t(sound_.samples.size());
        for (size_t at = 0; at < total; at += piece) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (interrupted(started)) return Written::Interrupted;
            }
            int error = 0;
            if (pa_simple_write(stream, sound_.samples.constData() + at, std::min(piece, total - at), &error) < 0)
                return Written::Failed;
        }
        const QByteArray silence(int(piece), sound_.bitsPerSample == 8 ? char(0x80) : '\0');
        int error = 0;
        if (pa_simple_write(stream, silence.constData(), piece, &error) < 0) return Written::Failed;
        return Written::Whole;
    }

    void run() {
        pa_simple* stream = nullptr;
        unsigned started = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return interrupted(started); });
                if (quit_) break;
                started = requests_;
            }
            int error = 0;
            // What is still queued of the play before goes first, so each
            // play starts the sound from its beginning. A stream that fails
            // at that lost its server since the last sound: a server started
            // again may be there for a new one.
            if (stream && pa_simple_flush(stream, &error) < 0) {
                pa_simple_free(stream);
                stream = nullptr;
            }
            if (!stream) stream = connect();
            if (!stream) break;
            const Written written = write(stream, started);
            if (written == Written::Failed) break;
            if (written == Written::Interrupted) continue;
            // Once the sound has been heard the stream is closed, so that
            // the server may let the device rest until the next play.
            const pa_usec_t left = pa_simple_get_latency(stream, &error);
            const pa_usec_t leftMs = left == pa_usec_t(-1) ? BufferMs : std::min<pa_usec_t>(left / PA_USEC_PER_MSEC, 60000);
            const milliseconds heard = milliseconds(leftMs) + HeardMargin;
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait_for(lock, heard, [&] { return interrupted(started); })) {
                lock.unlock();
                // Whatever the latency figure left out is played before the
                // stream goes, which would cut it off.
                pa_simple_drain(stream, &error);
                pa_simple_free(stream);
                stream = nullptr;
            }
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // Left by a broken stream or a server that went away, not by the
        // output's own end.
        if (!quit_) failed_ = true;
        lock.unlock();
        if (stream) {
            pa_simple_flush(stream, nullptr);
            pa_simple_free(stream);
        }
    }

    vx::WaveSound sound_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    unsigned requests_ = 0;
    std::atomic<bool> failed_{false};
};

}  // namespace

extern "C" Q_DECL_EXPORT vx::SoundOutput* vexumCreateSoundOutput() { return new PulseOutput; }
