// The compiled-in pictures' form: bytes laid out by hand here read as the
// pixels they hold, and any header that does not describe exactly the bytes
// after it reads as no picture.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <vector>

#include "resources/picture_file.h"

namespace {

// Appends to out, lowest byte first whatever the machine's own order: 0x80402010 becomes 10 20 40
// 80.
void le32(QByteArray& out, quint32 v) {
    for (int shift = 0; shift < 32; shift += 8) out.append(char((v >> shift) & 0xff));
}

// Lays out the four magic bytes, three 32-bit numbers and then the pixels. The sizes are not
// checked against the pixel count, which lets the refusal cases below contradict themselves. The
// magic must have at least four characters.
QByteArray picture(const char* magic, quint32 width, quint32 height, quint32 form, const std::vector<quint32>& pixels) {
    QByteArray out(magic, 4);
    le32(out, width);
    le32(out, height);
    le32(out, form);
    for (quint32 p : pixels) le32(out, p);
    return out;
}

// Reads each row through its own scan line and takes just width pixels from it, so padding between
// rows would not show. The image must have 32-bit pixels.
std::vector<quint32> words(const QImage& image) {
    std::vector<quint32> out;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        out.insert(out.end(), row, row + image.width());
    }
    return out;
}

// Half-clear, opaque, clear and white; no colour exceeds its alpha, as premultiplied pixels
// require.
const std::vector<quint32> kFour{0x80402010u, 0xff0000ffu, 0x00000000u, 0xffffffffu};

TEST(PictureFile, ReadsThePixelsRowByRowInTheirForm) {
    // Form 2 is premultiplied alpha; form 1, further down, is opaque RGB32.
    const QImage alpha = vx::decodePicture(picture("VXPX", 2, 2, 2, kFour));
    ASSERT_FALSE(alpha.isNull());
    EXPECT_EQ(alpha.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(alpha.size(), QSize(2, 2));
    EXPECT_EQ(words(alpha), kFour);
    // Rows of an odd width, opaque.
    const std::vector<quint32> row{0xff112233u, 0xff445566u, 0xff778899u};
    const QImage opaque = vx::decodePicture(picture("VXPX", 3, 1, 1, row));
    ASSERT_FALSE(opaque.isNull());
    EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
    EXPECT_EQ(opaque.pixel(2, 0), 0xff778899u);
    EXPECT_EQ(words(opaque), row);
}

TEST(PictureFile, WritesTheLayoutItReads) {
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    const std::vector<quint32> pixels{0x10080402u, 0xff00ff00u, 0u, 0x7f7f0000u, 0xffffffffu, 0x01010101u};
    // Fills row by row: pixel 4 goes to column 1 of row 1.
    for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, pixels[size_t(i)]);
    // Compared with bytes laid out by hand, not by decoding them again, so a mistake shared by
    // writer and reader would still show.
    EXPECT_EQ(vx::encodePicture(image), picture("VXPX", 3, 2, 2, pixels));
    // Only the two forms a pixmap holds; the build converts anything else.
    EXPECT_TRUE(vx::encodePicture(image.convertToFormat(QImage::Format_ARGB32)).isEmpty());
}

TEST(PictureFile, RefusesHeadersThatDoNotDescribeTheBytes) {
    // The valid picture that the cut and lengthened cases start from: 16 bytes of pixels after the
    // header.
    const QByteArray good = picture("VXPX", 2, 2, 2, kFour);
    // A 3 by 2 picture needs 24 bytes of pixels and finds 16. 0x10000 times 0x10000 is 0 in 32
    // bits, which would match the missing pixels if multiplied that narrowly. The 32768 case
    // carries every pixel it claims, so only the length of its side can refuse it.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"a short header", good.left(vx::PictureHeaderSize - 1)},
        {"the header alone", good.left(vx::PictureHeaderSize)},
        {"pixels short by a byte", good.chopped(1)},
        {"a byte after the pixels", good + '\0'},
        {"a width larger than the pixels", picture("VXPX", 3, 2, 2, kFour)},
        {"a height larger than the pixels", picture("VXPX", 2, 3, 2, kFour)},
        {"sizes smaller than the pixels", picture("VXPX", 1, 2, 2, kFour)},
        {"no width", picture("VXPX", 0, 2, 2, {})},
        {"no height", picture("VXPX", 2, 0, 2, {})},
        {"sizes whose product wraps to nothing", picture("VXPX", 0x10000, 0x10000, 2, {})},
        {"the largest sizes", picture("VXPX", 0xffffffffu, 0xffffffffu, 2, kFour)},
        {"a side longer than an image's", picture("VXPX", 32768, 1, 1, std::vector<quint32>(32768, 0xff000000u))},
        {"form 0", picture("VXPX", 2, 2, 0, kFour)},
        {"form 3", picture("VXPX", 2, 2, 3, kFour)},
        {"another magic", picture("VXPY", 2, 2, 2, kFour)},
    };
    // Goes on after a failure, so one run names every case that was wrongly read.
    for (const auto& c : cases) EXPECT_TRUE(vx::decodePicture(c.bytes).isNull()) << c.name;
}

}  // namespace
