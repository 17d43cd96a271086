#pragma once
// The wave files the program plays (the course's VX*.WAV): RIFF/WAVE with PCM
// samples, 8-bit (unsigned) or 16-bit (signed, little-endian), mono or
// stereo, at any rate a sound server plays. Anything else, and any file whose
// sizes do not add up, is refused whole: a course folder may hold anything,
// and a lying size must neither crash the reader nor make it allocate more
// than the file holds.
#include <QByteArray>
#include <QString>
#include <optional>

namespace vx {

struct WaveSound {
    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // frames a second
    int bitsPerSample = 0;  // 8 or 16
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
