#pragma once
// The music channel: one song at a time, opened by path, played without
// waiting, asked whether it still plays, stopped and closed.
//
// The real channel decodes every song itself and plays it straight into the
// sound output (Qt's QAudioSink on the sound server): MP3 through libmpg123,
// plain WAV read by hand, AU/SND and other WAVs through libsndfile, and MIDI
// rendered by libfluidsynth with the General MIDI sound font the system
// provides (loaded when the first MIDI song opens, and kept). Opening a song
// reads its head at once and waits for no other thread. The back-end starts
// on first use, which takes a moment (its library is loaded and the sound
// server contacted): start it once the window is on screen.
//
// Tests put a channel of their own in its place.

#include <QString>
#include <memory>

class MediaChannel {
public:
    virtual ~MediaChannel() = default;

    // Starts the back-end when it has not started yet; false when this
    // machine has no usable media back-end or no sound output at all.
    virtual bool Available() = 0;

    // Closes what was open and opens the file at path. Returns an empty text
    // when it opened, else the reason it could not, naming the file; nothing
    // is open then.
    virtual QString Open(const QString& path) = 0;

    // Starts the open song and returns at once; nothing when no song is open.
    virtual void Play() = 0;

    // True from Play until the song ends, fails, is stopped or closed. A song
    // whose end the back-end never reports counts as ended a few seconds
    // after its length has passed, so nobody waits for it for ever.
    virtual bool IsPlaying() = 0;

    virtual void Stop() = 0;
    virtual void Close() = 0;
};

// The channel the program plays on; the real one unless a test put another in its place.
MediaChannel& MusicChannel();

// Puts channel in place of the current one (tests); nullptr brings back the real one.
void SetMusicChannel(std::unique_ptr<MediaChannel> channel);
