#pragma once
// A GIF writer (Qt reads GIF but cannot write it): one picture of up to 256
// colours, LZW-compressed, as GIF89a.

#include <QByteArray>
#include <QImage>

namespace cardgen {

// The file bytes of an 8-bit indexed picture (QImage::Format_Indexed8).
QByteArray EncodeGif(const QImage& indexed);

} // namespace cardgen
