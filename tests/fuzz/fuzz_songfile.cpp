// Song files from the play list, whatever their bytes: opened as the music
// channel opens them (MP3, WAV, AU/SND through libsndfile, MIDI checked and
// handed to the synthesizer with the system's sound font) and read on for a
// moment of sound. Whatever opens has a format the sound output takes, and
// reading it hands out whole frames and ends or fails; nothing may hang.

#include "platform/media/PcmSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A quarter of a second of CD-quality stereo: enough to read past any header
// into the song, and to let a MIDI file's first events sound.
constexpr qint64 kMaxBytesRead = 44100;
constexpr qint64 kBlockBytes = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/song");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QString why;
    std::unique_ptr<PcmSource> source = OpenPcmSource(path, &why);
    if (!source) {
        if (why.isEmpty())
            std::abort();   // a refusal always says why
        return 0;
    }
    const QAudioFormat format = source->Format();
    const int frame = format.bytesPerFrame();
    if (!format.isValid() || frame < 1 || format.channelCount() > 8 || source->DurationMs() < 0)
        std::abort();
    std::vector<char> block(kBlockBytes);
    for (qint64 read = 0; read < kMaxBytesRead;) {
        const qint64 got = source->Read(block.data(), kBlockBytes);
        if (got <= 0)
            break;
        if (got > kBlockBytes || got % frame != 0)
            std::abort();
        read += got;
    }
    return 0;
}
