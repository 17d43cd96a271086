// The wave reader of the sound plugin: the PCM files it plays, the part of a
// file cut short that it plays, and that any other file is refused whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

#include "platform/wave_file.h"
#include "support/testdirs.h"
#include "support/wave_bytes.h"

namespace {

using vxtest::chunk;
using vxtest::fmt;
using vxtest::le16;
using vxtest::le32;
using vxtest::riff;

// The extensible format header with the given sub-format's first two bytes.
QByteArray extensible(quint16 channels, quint32 rate, quint16 bits, quint16 subFormat) {
    // These 14 bytes follow the two of subFormat to make the 16-byte GUID. Every sub-format here
    // shares this tail, so the first two bytes alone tell PCM (1) from floats (3) or something
    // else.
    const QByteArray guidRest = QByteArray::fromHex("000000001000800000aa00389b71");
    // The 22 counts the bytes after it: 2 for the valid bits, 4 for the speaker mask and 16 for
    // the GUID. Mask 3 is front left and right, 4 is front centre, which any channel count but 2
    // gets here.
    return fmt(0xFFFE, channels, rate, bits) + le16(22) + le16(bits) + le32(channels == 2 ? 3 : 4) + le16(subFormat) +
           guidRest;
}

// Twelve bytes divide evenly into the frames of most formats below: six of 16-bit mono, three of
// 16-bit stereo, four of 24-bit mono, three of 32-bit mono. A 32-bit stereo frame takes 8 bytes,
// so those cases add four more.
const QByteArray Samples16 = QByteArray::fromHex("00005a000a018501b701af01");  // six 16-bit samples
// Three stereo frames of one unsigned byte a channel, where 0x80 is silence.
const QByteArray Samples8 = QByteArray::fromHex("80ff00407fc0");

// Each case is a whole file built in memory, written to disk and read back through the path, as
// the reader takes only a path.
TEST(WaveFile, ReadsPcmWaveFilesAndRefusesAnythingElse) {
    // The fields after the bytes are what the reader must report; samples holds only the whole
    // frames it should hand back.
    struct Good {
        const char* name;
        QByteArray bytes;
        int channels, rate, bits;
        QByteArray samples;
        // Left out by the PCM rows, so only the floating-point ones set it.
        bool floating = false;
    };
    // With the 12-byte RIFF header this 24-byte chunk ends at 36, and the data chunk's own header
    // puts the first sample at 44. The cuts below count on that: left(50) leaves 6 bytes of
    // samples, left(45) a single byte, half a frame.
    const QByteArray mono16 = chunk("fmt ", fmt(1, 1, 22050, 16));
    // A last argument to chunk or riff replaces the true length with a claimed one. The LIST text
    // is given its length, 15, because its zero bytes would end a plain C string; being odd, it
    // needs a pad byte that the reader must step over to find the next chunk. Ten bytes of 4-byte
    // frames give two frames, 8 bytes.
    const Good good[] = {
        {"16-bit mono", riff(mono16 + chunk("data", Samples16)), 1, 22050, 16, Samples16},
        {"8-bit stereo", riff(chunk("fmt ", fmt(1, 2, 8000, 8)) + chunk("data", Samples8)), 2, 8000, 8,
         Samples8},
        {"16-bit stereo, other chunks on the way, an odd one padded",
         riff(chunk("LIST", QByteArray("INFOISFT\x03\0\0\0abc", 15)) + chunk("fmt ", fmt(1, 2, 48000, 16)) + chunk("junk", "x") +
              chunk("data", Samples16)),
         2, 48000, 16, Samples16},
        {"a format chunk longer than the plain one",
         riff(chunk("fmt ", fmt(1, 1, 11025, 16) + le16(0)) + chunk("data", Samples16)), 1, 11025, 16,
         Samples16},
        {"the extensible header of PCM", riff(chunk("fmt ", extensible(2, 44100, 16, 1)) + chunk("data", Samples16)),
         2, 44100, 16, Samples16},
        {"a last frame cut in half is left out",
         riff(chunk("fmt ", fmt(1, 2, 44100, 16)) + chunk("data", Samples16.left(10))), 2, 44100, 16,
         Samples16.left(8)},
        {"bytes after the RIFF chunk are not part of it",
         riff(mono16 + chunk("data", Samples16)) + "trailing", 1, 22050, 16, Samples16},
        {"24-bit", riff(chunk("fmt ", fmt(1, 1, 22050, 24)) + chunk("data", Samples16)), 1, 22050, 24, Samples16},
        {"32-bit stereo", riff(chunk("fmt ", fmt(1, 2, 44100, 32)) + chunk("data", Samples16 + Samples16.left(4))),
         2, 44100, 32, Samples16 + Samples16.left(4)},
        {"floating-point samples", riff(chunk("fmt ", fmt(3, 1, 22050, 32)) + chunk("data", Samples16)), 1, 22050,
         32, Samples16, true},
        {"the extensible header of floats", riff(chunk("fmt ", extensible(1, 44100, 32, 3)) + chunk("data", Samples16)),
         1, 44100, 32, Samples16, true},
        // Cut short: what is there of the samples plays.
        {"cut inside the samples", riff(mono16 + chunk("data", Samples16)).left(50), 1, 22050, 16, Samples16.left(6)},
        {"the RIFF chunk claims more than the file", riff(mono16 + chunk("data", Samples16), 1000), 1, 22050, 16,
         Samples16},
        {"the data chunk claims more than the file", riff(mono16 + chunk("data", Samples16, 1000)), 1, 22050, 16,
         Samples16},
        {"the data chunk claims 4 GB", riff(mono16 + chunk("data", Samples16, 0xFFFFFFFF), 0xFFFFFFFF), 1, 22050, 16,
         Samples16},
    };
    // No expected values: a refusal is an empty result, without a reason.
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // Rows mostly keep enough samples, so that the fault they name is what refuses them: the
    // 64-bit floats get 16 bytes, two whole frames. An overlong claim is fatal on a chunk before
    // the data, unlike on the data itself; 0x7FFFFFF0 added to the 20 bytes before its content
    // also passes the largest signed 32-bit number. Stereo of 16 bits needs 4-byte frames, so a
    // stated 2 does not fit.
    const Bad bad[] = {
        {"an empty file", ""},
        {"not RIFF", "RIFX" + riff(mono16 + chunk("data", Samples16)).mid(4)},
        {"RIFF but not WAVE", riff(mono16 + chunk("data", Samples16)).replace(8, 4, "AVI ")},
        {"cut inside the header", riff(mono16 + chunk("data", Samples16)).left(10)},
        {"cut inside the format chunk", riff(mono16 + chunk("data", Samples16)).left(30)},
        {"a chunk on the way claims more than the file",
         riff(chunk("LIST", "abcd", 0x7FFFFFF0) + mono16 + chunk("data", Samples16))},
        {"the format chunk is too short", riff(chunk("fmt ", fmt(1, 1, 22050, 16).left(14)) + chunk("data", Samples16))},
        {"compressed (ADPCM)", riff(chunk("fmt ", fmt(2, 1, 22050, 4, 256)) + chunk("data", Samples16))},
        {"floats of 16 bits", riff(chunk("fmt ", extensible(2, 44100, 16, 3)) + chunk("data", Samples16))},
        {"64-bit floats", riff(chunk("fmt ", fmt(3, 1, 22050, 64)) + chunk("data", Samples16 + Samples16.left(4)))},
        {"12-bit", riff(chunk("fmt ", fmt(1, 1, 22050, 12, 2)) + chunk("data", Samples16))},
        {"the extensible header of a format other than PCM or floats",
         riff(chunk("fmt ", extensible(1, 44100, 16, 2)) + chunk("data", Samples16))},
        {"the samples cut before one whole frame", riff(mono16 + chunk("data", Samples16)).left(45)},
        {"0 channels", riff(chunk("fmt ", fmt(1, 0, 22050, 16)) + chunk("data", Samples16))},
        {"3 channels", riff(chunk("fmt ", fmt(1, 3, 22050, 16)) + chunk("data", Samples16))},
        {"a rate of 0", riff(chunk("fmt ", fmt(1, 1, 0, 16)) + chunk("data", Samples16))},
        {"a rate no server plays", riff(chunk("fmt ", fmt(1, 1, 1000000, 16)) + chunk("data", Samples16))},
        {"a frame size that does not fit the format",
         riff(chunk("fmt ", fmt(1, 2, 22050, 16, 2)) + chunk("data", Samples16))},
        {"two format chunks",
         riff(mono16 + chunk("fmt ", fmt(1, 2, 8000, 8)) + chunk("data", Samples16))},
        {"no format chunk", riff(chunk("data", Samples16))},
        {"no data chunk", riff(mono16)},
        {"no samples", riff(mono16 + chunk("data", ""))},
        {"less than one frame", riff(chunk("fmt ", fmt(1, 2, 22050, 16)) + chunk("data", "ab"))},
    };
    QTemporaryDir dir;
    // One path serves all cases, so each write has to replace the file of the case before.
    const QString path = dir.filePath("sound.wav");
    for (const Good& c : good) {
        // Stops the test if the write fails, or the reader would be judged on the previous case's
        // file.
        ASSERT_TRUE(vxtest::writeFile(path, c.bytes));
        const std::optional<vx::WaveSound> sound = vx::readWaveFile(path);
        // Must stop here on a refusal, since the checks below look inside the optional.
        ASSERT_TRUE(sound) << c.name;
        EXPECT_EQ(sound->channels, c.channels) << c.name;
        EXPECT_EQ(sound->sampleRate, c.rate) << c.name;
        EXPECT_EQ(sound->bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(sound->floating, c.floating) << c.name;
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(sound->samples.toHex(), c.samples.toHex()) << c.name;
    }
    for (const Bad& c : bad) {
        ASSERT_TRUE(vxtest::writeFile(path, c.bytes));
        EXPECT_FALSE(vx::readWaveFile(path)) << c.name;
    }
}

TEST(WaveFile, RefusesWhatIsNoFileOrTooLongUnread) {
    QTemporaryDir dir;
    // A pipe with no writer would keep an open waiting for one.
    const QString pipe = dir.filePath("pipe.wav");
    // Checked, because without the pipe the next line would pass merely for a missing file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(vx::readWaveFile(pipe));
    EXPECT_FALSE(vx::readWaveFile(dir.path()));
    EXPECT_FALSE(vx::readWaveFile(dir.filePath("missing.wav")));
    // A sound that says it is longer than any sound effect, and is: a sparse
    // file, so that nothing of its length is ever written or read.
    const QString huge = dir.filePath("huge.wav");
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The samples alone reach the limit, so the header takes the file 44 bytes past it.
    const qint64 samples = vx::MaxWaveFileBytes;
    // The data chunk's header is written by hand, as chunk() would need the samples themselves.
    // The RIFF length leaves out its own first 8 bytes, hence 36 and not 44.
    f.write(riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + "data" + le32(quint32(samples)), samples + 36));
    // Grows the file to the length its header claims, so that its size is the only thing wrong
    // with it.
    ASSERT_TRUE(f.resize(samples + 44));
    // Writes out what QFile still buffers before the reader opens the path.
    f.close();
    EXPECT_FALSE(vx::readWaveFile(huge));
}

}  // namespace
