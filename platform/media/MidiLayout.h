#pragma once
// What a standard MIDI file holds, read from its bytes before the synthesizer
// gets them: whether it holds together (a header, tracks whose events lie
// inside their chunks) and how long it plays. A file the synthesizer would
// stop on, or misread, is refused here with the reason.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

struct MidiLayout {
    int format = 0;          // 0 one track, 1 tracks played together, 2 one after the other
    int tracks = 0;
    qint64 durationMs = 0;   // from the start to the last event of any track
};

// The layout of the whole file `bytes`; none when it cannot be played, with
// the reason in *why (a sentence that completes "cannot be played: ").
std::optional<MidiLayout> ReadMidiLayout(const QByteArray& bytes, QString* why);

// True when the bytes begin as a standard MIDI file does.
bool LooksLikeMidi(const QByteArray& head);

// The largest MIDI file played: far beyond any song, well below what would
// weigh on memory.
constexpr qint64 kMaxMidiBytes = 16 * 1024 * 1024;
