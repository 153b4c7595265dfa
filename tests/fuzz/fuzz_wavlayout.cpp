// The first bytes of WAV songs from the user's folders, through the layout
// reader of the light song path: whatever it accepts plays whole frames that
// lie inside the file.

#include "platform/media/WavLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray head(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The file as long as its first bytes, and as a longer one of which they are the start.
    for (const qint64 fileSize : {static_cast<qint64>(size), static_cast<qint64>(size) + 4096}) {
        const std::optional<WavLayout> layout = ReadWavLayout(head, fileSize);
        if (!layout)
            continue;
        if (layout->channels < 1 || layout->sampleRate < 1 || layout->bytesPerFrame < 1 ||
            layout->dataOffset < 12 || layout->dataOffset > fileSize || layout->dataBytes < 0 ||
            layout->dataOffset + layout->dataBytes > fileSize || layout->dataBytes % layout->bytesPerFrame != 0)
            std::abort();
    }
    return 0;
}
