#pragma once
// Where the samples of a WAV file lie and what they are, read from the file's
// first bytes. Only what the sound output takes as it is: PCM of 8, 16 or 32
// bits, or 32-bit floating point, in one to eight channels. Every other WAV
// (compressed, 24-bit, a data chunk past the bytes given) is left to the full
// media player.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

struct WavLayout {
    enum class Sample { UInt8, Int16, Int32, Float };
    Sample sample = Sample::Int16;
    int channels = 0;
    int sampleRate = 0;
    int bytesPerFrame = 0;
    qint64 dataOffset = 0;   // from the start of the file
    qint64 dataBytes = 0;    // whole frames, and no further than the file goes
};

// The layout from the file's first bytes `head` (the data chunk's header must
// lie within them) and the file's whole size; none when the light path cannot
// play the file.
std::optional<WavLayout> ReadWavLayout(const QByteArray& head, qint64 fileSize);

// The first bytes a caller reads: enough for the usual chunks before the data.
constexpr qint64 kWavHeadBytes = 64 * 1024;
