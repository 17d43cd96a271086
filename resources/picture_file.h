#pragma once
// The form the compiled-in pictures are kept in: the pixels as a pixmap holds
// them, so that showing one is a copy, with no image decoder (and none of
// its library's pages) in the program. The build tool writes them; the
// program reads them.
//
//   offset  size  field
//        0     4  "VXPX"
//        4     4  width, unsigned little-endian, 1 to 32767
//        8     4  height, the same
//       12     4  pixel form: 1 opaque (0xffRRGGBB), 2 premultiplied alpha (0xAARRGGBB)
//       16   4wh  the rows from the top, each pixel one little-endian 32-bit word
//
// Nothing follows the pixels.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace vx {

enum class PictureForm : quint32 { Opaque = 1, Premultiplied = 2 };

inline constexpr int PictureHeaderSize = 16;

// The picture those bytes hold, as an RGB32 or ARGB32_Premultiplied image.
// Null unless the header is one of the above and the pixels fill the rest
// exactly.
QImage decodePicture(QByteArrayView bytes);

// The bytes of an RGB32 or ARGB32_Premultiplied image; empty for any other
// image, which the caller converts first.
QByteArray encodePicture(const QImage& image);

}  // namespace vx
