#pragma once
// Songs decoded by the program itself and played straight into the sound
// output: MP3 (through libmpg123) and plain WAV. They need neither GStreamer
// nor its plugins, which the full media player loads and which take more
// memory than the rest of the program together.

#include <QAudioFormat>
#include <QString>
#include <memory>

class PcmSource {
public:
    virtual ~PcmSource() = default;

    virtual QAudioFormat Format() const = 0;
    // The song's length in milliseconds; 0 when it cannot be told.
    virtual qint64 DurationMs() const = 0;
    // Up to `max` bytes of samples, whole frames; 0 at the end, -1 when the
    // file cannot be read on.
    virtual qint64 Read(char* data, qint64 max) = 0;
};

// The file as a source, from its start; null when it is neither an MP3 nor a
// WAV the light path plays, or cannot be opened.
std::unique_ptr<PcmSource> OpenPcmSource(const QString& path);
