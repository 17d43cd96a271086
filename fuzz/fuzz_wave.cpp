// The sound plugin's wave reader on any bytes: it must end, and a sound it
// accepts is one the server can play, made of whole frames of the input.
#include <QByteArray>
#include <cstdint>

#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<vx::WaveSound> sound = vx::readWave(bytes);
    if (!sound) return 0;
    if (sound->channels != 1 && sound->channels != 2) __builtin_trap();
    if (sound->bitsPerSample != 8 && sound->bitsPerSample != 16) __builtin_trap();
    if (sound->sampleRate <= 0) __builtin_trap();
    const int frame = sound->channels * sound->bitsPerSample / 8;
    if (sound->samples.isEmpty() || sound->samples.size() % frame != 0) __builtin_trap();
    if (size_t(sound->samples.size()) > size || !bytes.contains(sound->samples)) __builtin_trap();
    return 0;
}
