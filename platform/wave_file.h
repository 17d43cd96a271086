#pragma once
// The wave files the program plays (the course's VX*.WAV): RIFF/WAVE with PCM
// samples, 8-bit (unsigned), 16-, 24- or 32-bit (signed, little-endian) or
// 32-bit floating point, mono or stereo, at any rate a sound server plays.
// A file cut short (its RIFF or data chunk claiming more than is there, as a
// recorder that was stopped leaves it) plays the whole frames it holds, as
// other players do. Anything else is refused whole: a course folder may hold
// anything, and a lying size must neither crash the reader nor make it
// allocate more than the file holds.
#include <QByteArray>
#include <QString>
#include <optional>

namespace vx {

struct WaveSound {
    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // frames a second
    int bitsPerSample = 0;  // 8, 16, 24 or 32
    bool floating = false;  // 32-bit IEEE floating point samples
    QByteArray samples;     // whole frames, as the file stores them
};

// A sound effect, not an album: longer files are refused unread.
constexpr qint64 MaxWaveFileBytes = 64 * 1024 * 1024;

// The sound of the regular file at `path`; nothing for a file that is not
// such a wave file, and at once for a pipe, a device or a folder.
std::optional<WaveSound> readWaveFile(const QString& path);
// The same for the whole of a file's bytes.
std::optional<WaveSound> readWave(const QByteArray& bytes);

}  // namespace vx
