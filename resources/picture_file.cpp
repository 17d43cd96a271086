/*
 * Packs an image into bytes and unpacks it again. The encoder writes a 16-byte header and then the
 * rows without gaps; the decoder checks the header and the exact length before it allocates an
 * image, and answers any mismatch with a null one. Both convert every 32-bit word between
 * little-endian and the host's order, so the bytes do not depend on the machine.
 */
#include "resources/picture_file.h"

#include <QtEndian>
#include <cstring>

namespace vx {
namespace {
constexpr char Magic[4] = {'V', 'X', 'P', 'X'};
// QImage's own limit on a side.
constexpr quint32 LargestSide = 32767;

QImage::Format imageFormat(quint32 form) {
    switch (PictureForm(form)) {
    case PictureForm::Opaque: return QImage::Format_RGB32;
    case PictureForm::Premultiplied: return QImage::Format_ARGB32_Premultiplied;
    }
    // A form read from the bytes may match no enumerator; it falls through to here, and
    // decodePicture then refuses the picture.
    return QImage::Format_Invalid;
}
}  // namespace

QImage decodePicture(QByteArrayView bytes) {
    // The length test has to come first, since the comparison and the three header reads need all
    // 16 bytes.
    if (bytes.size() < PictureHeaderSize || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) return QImage();
    const quint32 width = qFromLittleEndian<quint32>(bytes.data() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.data() + 8);
    const QImage::Format format = imageFormat(qFromLittleEndian<quint32>(bytes.data() + 12));
    if (format == QImage::Format_Invalid) return QImage();
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide) return QImage();
    // Both sides are below 2^15, so the product fits in 64 bits with room.
    const qint64 rowBytes = qint64(width) * 4;
    // Refuses both missing and extra bytes: a 3 by 2 picture has rows of 12 bytes, so 24 must
    // follow the header.
    if (bytes.size() - PictureHeaderSize != rowBytes * height) return QImage();
    QImage image(int(width), int(height), format);
    if (image.isNull()) return QImage();  // no memory for it
    const char* row = bytes.data() + PictureHeaderSize;
    for (int y = 0; y < image.height(); ++y, row += rowBytes)
        qFromLittleEndian<quint32>(row, qsizetype(width), image.scanLine(y));
    return image;
}

QByteArray encodePicture(const QImage& image) {
    PictureForm form;
    if (image.format() == QImage::Format_RGB32)
        form = PictureForm::Opaque;
    else if (image.format() == QImage::Format_ARGB32_Premultiplied)
        form = PictureForm::Premultiplied;
    else
        return QByteArray();
    if (image.isNull() || quint32(image.width()) > LargestSide || quint32(image.height()) > LargestSide) return QByteArray();
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    // Needs no clearing: the four header fields and the rows overwrite every byte.
    QByteArray bytes(PictureHeaderSize + rowBytes * image.height(), Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, Magic, sizeof Magic);
    qToLittleEndian<quint32>(quint32(image.width()), out + 4);
    qToLittleEndian<quint32>(quint32(image.height()), out + 8);
    qToLittleEndian<quint32>(quint32(form), out + 12);
    out += PictureHeaderSize;
    for (int y = 0; y < image.height(); ++y, out += rowBytes)
        qToLittleEndian<quint32>(image.constScanLine(y), qsizetype(image.width()), out);
    return bytes;
}

}  // namespace vx
