#pragma once
// Loading a picture file (BMP, GIF, JPG and the other formats Qt reads) the
// way the program's picture controls load one: a missing file is error 53, a
// file that is no picture, is damaged, or is too large to hold is error 481.

#include <QByteArray>
#include <QImage>
#include <QString>

// The largest picture accepted, in pixels a side and in pixels in all: far
// beyond any background or avatar, well inside what memory can hold.
constexpr int kLargestPictureSide = 8192;
constexpr qint64 kLargestPicturePixels = 16LL * 1024 * 1024;

QImage LoadPicture(const QString& path);
// The same for a picture already in memory.
QImage PictureFromBytes(const QByteArray& bytes);
