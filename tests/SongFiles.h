#pragma once
// Short songs written by the tests themselves, in the formats the music
// channel plays: a tone as WAV, AU (also named .snd) or MP3, a few notes as MIDI.

#include <QString>

// A 440 Hz tone of the given length, 16-bit mono PCM.
void WriteToneWav(const QString& path, double seconds);
void WriteToneAu(const QString& path, double seconds);
// The tone as 24-bit PCM WAV, a kind the program's own WAV reader leaves to libsndfile.
void WriteToneWav24(const QString& path, double seconds);
// The same tone encoded as MP3 by lame; false when lame could not make it.
bool WriteToneMp3(const QString& path, double seconds);
// A standard MIDI file (format 0, piano) of `notes` quarter notes at 120 beats
// a minute, each half a second long.
void WriteTuneMidi(const QString& path, int notes);
