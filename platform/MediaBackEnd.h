#pragma once
// The sound and music back-end (Qt Multimedia's sound output, with the song
// decoders: libmpg123, libsndfile and the libfluidsynth synthesizer) lives in
// a library of its own beside the program, libverrano-media.so, loaded the
// first time a song or a sound is played: the program starts without the
// multimedia libraries, the sound server's client and the decoders.
//
// The library gives the players and the sound effects; what the program does
// with them (waits, time limits, one sound at a time) stays in Media.cpp and
// Sound.cpp.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// One song player of the back-end.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // False when the back-end cannot play on this machine (it has no sound output).
    virtual bool IsAvailable() const = 0;
    // Opens the file to play, at once; an empty path closes what was set.
    // Empty when it opened, else the reason it cannot be played (a sentence
    // that completes "cannot be played: "); nothing is set then.
    virtual QString SetSource(const QString& path) = 0;
    virtual bool HasSource() const = 0;
    // True while the back-end reports that it plays.
    virtual bool Playing() const = 0;
    // The song's length in milliseconds; 0 when the back-end cannot tell.
    virtual qint64 Duration() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

// What a player reports, from the event loop.
struct AudioPlayerEvents {
    std::function<void(const QString& text)> error;   // a failure, with the back-end's words
    std::function<void()> ended;                      // the song reached its end
};

class MediaBackEnd {
public:
    virtual ~MediaBackEnd() = default;

    // A new player; null without a running application to own it.
    virtual std::unique_ptr<AudioPlayer> NewPlayer(AudioPlayerEvents events) = 0;
    // Plays a sound file and returns at once; a new sound cuts off the one
    // playing. One effect per file is kept, so a sound played again starts at once.
    virtual void PlaySound(const QString& path) = 0;
    virtual void StopSounds() = 0;
    // Deletes the sound effects, which stops them, and every song output that
    // a player let go of and that still waits to be deleted. Called once, at
    // the program's end, after the players are gone and while the
    // application still runs.
    virtual void Release() = 0;
};

// The back-end, its library loaded on the first call; null when the library
// cannot be loaded (then nothing plays, and music says that no back-end is
// available). Looked for in the program folder, then beside the executable.
MediaBackEnd* LoadedMediaBackEnd();
// True once the library has been loaded, and from then on.
bool MediaBackEndLoaded();
// Lets go of every sound the back-end made (MediaBackEnd::Release); from then
// on LoadedMediaBackEnd gives null, so nothing plays any more.
void ReleaseMediaBackEnd();

// The entry point the library exports.
extern "C" {
using MediaBackEndEntry = MediaBackEnd* (*)();
}
constexpr const char* kMediaBackEndLibrary = "libverrano-media.so";
constexpr const char* kMediaBackEndEntry = "VerranoMediaBackEnd";
