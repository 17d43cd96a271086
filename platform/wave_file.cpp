#include "platform/wave_file.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {
namespace {

constexpr quint16 FormatPcm = 0x0001;
constexpr quint16 FormatFloat = 0x0003;
constexpr quint16 FormatExtensible = 0xFFFE;
// The sub-format GUID of an extensible header, after its first two bytes (the
// format tag it stands for): xxxx0000-0000-0010-8000-00aa00389b71 as stored.
constexpr char SubFormatRest[14] = {0, 0, 0, 0, 0x10, 0, char(0x80), 0, 0, char(0xAA), 0, 0x38, char(0x9B), 0x71};
// The highest rate a PulseAudio-protocol server takes.
constexpr quint32 MaxSampleRate = 384000;

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }

// The format chunk's body, as much of it as was read; false for anything but
// the PCM this reader plays.
bool readFormat(const QByteArray& fmt, WaveSound& sound) {
    if (fmt.size() < 16) return false;
    const char* p = fmt.constData();
    quint16 tag = u16(p);
    const quint16 channels = u16(p + 2);
    const quint32 rate = u32(p + 4);
    const quint16 blockAlign = u16(p + 12);
    const quint16 bits = u16(p + 14);
    if (tag == FormatExtensible) {
        // cbSize, valid bits, channel mask, sub-format.
        if (fmt.size() < 40 || u16(p + 16) < 22 || u16(p + 18) != bits) return false;
        if (std::memcmp(p + 26, SubFormatRest, sizeof SubFormatRest) != 0) return false;
        tag = u16(p + 24);
    }
    const bool pcm = tag == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = tag == FormatFloat && bits == 32;
    if (!(pcm || floating) || (channels != 1 && channels != 2)) return false;
    if (rate == 0 || rate > MaxSampleRate || blockAlign != channels * bits / 8) return false;
    sound.channels = channels;
    sound.sampleRate = int(rate);
    sound.bitsPerSample = bits;
    sound.floating = floating;
    return true;
}

bool readAt(QIODevice& file, qint64 at, char* into, qint64 n) {
    return file.seek(at) && file.read(into, n) == n;
}

std::optional<WaveSound> readWave(QIODevice& file, qint64 size) {
    char riff[12];
    if (size < 12 || !readAt(file, 0, riff, 12)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
    // The RIFF chunk claims its length; whatever follows it is not part of
    // the sound. More than the file holds is a file cut short (or one whose
    // writer never came back to fill the length in): it ends with the file.
    const qint64 end = qBound<qint64>(12, qint64(u32(riff + 4)) + 8, size);

    WaveSound sound;
    bool haveFormat = false;
    qint64 dataAt = -1, dataSize = 0;
    // Each chunk is at least its 8-byte header long, so the walk ends.
    for (qint64 at = 12; at + 8 <= end;) {
        char header[8];
        if (!readAt(file, at, header, 8)) return std::nullopt;
        const qint64 body = at + 8;
        qint64 length = u32(header + 4);
        if (length > end - body) {
            // Only the samples may run past the end: the sound stops where
            // the file does. A header cut short says too little to go on.
            if (std::memcmp(header, "data", 4) != 0) return std::nullopt;
            length = end - body;
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (haveFormat) return std::nullopt;
            // Only the first 40 bytes (the extensible header) say anything
            // this reader needs.
            QByteArray fmt(int(qMin<qint64>(length, 40)), '\0');
            if (!readAt(file, body, fmt.data(), fmt.size()) || !readFormat(fmt, sound)) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && dataAt < 0) {
            dataAt = body;
            dataSize = length;
        }
        at = body + length + (length & 1);  // chunks are padded to even lengths
    }
    if (!haveFormat || dataAt < 0) return std::nullopt;
    const int frame = sound.channels * sound.bitsPerSample / 8;
    dataSize -= dataSize % frame;
    if (dataSize == 0) return std::nullopt;
    // No more than the file holds, which is at most MaxWaveFileBytes.
    sound.samples.resize(int(dataSize));
    if (!readAt(file, dataAt, sound.samples.data(), dataSize)) return std::nullopt;
    return sound;
}

}  // namespace

std::optional<WaveSound> readWave(const QByteArray& bytes) {
    if (bytes.size() > MaxWaveFileBytes) return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    return readWave(buffer, bytes.size());
}

std::optional<WaveSound> readWaveFile(const QString& path) {
    // O_NONBLOCK: opening a named pipe with no writer would wait for one.
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxWaveFileBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return readWave(file, st.st_size);
}

}  // namespace vx
