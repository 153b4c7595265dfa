/*
 * Decodes a picture from a file or from memory through one common reader, which gives a complete
 * image or throws RuntimeError, so a caller never receives a null image.
 */
#include "Picture.h"

#include "RuntimeError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The size is checked before anything is decoded, so a picture that claims
// to be huge costs nothing.
QImage Read(QIODevice* device)
{
    QImageReader reader(device);
    // The content decides the format, so a JPG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // Both limits count: 8192 by 2048 is exactly 16777216 pixels and passes, while 8192 by 2049
    // fails though each side is allowed.
    if (!size.isValid() || size.width() > kLargestPictureSide || size.height() > kLargestPictureSide ||
        static_cast<qint64>(size.width()) * size.height() > kLargestPicturePixels)
        throw RuntimeError(errInvalidPicture);
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != size)
        throw RuntimeError(errInvalidPicture);
    return image;
}

} // namespace

QImage LoadPicture(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw RuntimeError(errFileNotFound);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(errPermissionDenied);
    return Read(&file);
}

QImage PictureFromBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return Read(&buffer);
}
