#pragma once
// Songs decoded by the program itself and played straight into the sound
// output, every kind the play list takes: MP3 (through libmpg123), plain PCM
// WAV (read here), AU/SND and every other WAV (through libsndfile) and MIDI
// (rendered by libfluidsynth, MidiSource.h).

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

// The file as a source, from its start; null, with the reason in *why (a
// sentence that completes "cannot be played: "), when it is no song of a
// kind played here or cannot be read.
std::unique_ptr<PcmSource> OpenPcmSource(const QString& path, QString* why);
