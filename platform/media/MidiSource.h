#pragma once
// MIDI songs rendered by the program with libfluidsynth and the General MIDI
// sound font the system provides. The library is loaded, the synthesizer made
// and the sound font loaded when the first MIDI song opens; all stay for the run. The samples
// are rendered by whoever reads the source, on that thread, as they are
// asked for: the synthesizer has no thread of its own, and one song at a time
// owns it.

#include "PcmSource.h"

#include <QByteArray>

// The song in `bytes` (a whole MIDI file) as a source, from its start; null,
// with the reason in *why, when it cannot be played.
std::unique_ptr<PcmSource> OpenMidiSource(const QByteArray& bytes, QString* why);
