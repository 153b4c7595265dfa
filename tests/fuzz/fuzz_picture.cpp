// Picture files from the user's folders (backgrounds, and later avatars and
// icons) through the program's picture loader: every input either loads as a
// picture within the size limits or is refused with a run-time error.

#include "platform/Picture.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);   // the image-format plugins are found through it
    // The decoders' complaints about broken files are expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const QImage picture = PictureFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        if (picture.isNull() || picture.width() > kLargestPictureSide || picture.height() > kLargestPictureSide)
            std::abort();
    } catch (const RuntimeError& e) {
        if (e.Number() != errInvalidPicture)
            std::abort();
    }
    return 0;
}
