// What a MIDI file holds and how long it plays, read before the synthesizer
// gets it: files written out byte by byte here, lengths reckoned by hand.

#include "platform/media/MidiLayout.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Big16(quint16 v)
{
    char raw[2];
    qToBigEndian(v, raw);
    return QByteArray(raw, 2);
}

QByteArray Big32(quint32 v)
{
    char raw[4];
    qToBigEndian(v, raw);
    return QByteArray(raw, 4);
}

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

QByteArray Header(quint16 format, quint16 tracks, quint16 division = 96)
{
    return QByteArray("MThd") + Big32(6) + Big16(format) + Big16(tracks) + Big16(division);
}

QByteArray Chunk(const char* id, const QByteArray& body) { return QByteArray(id) + Big32(body.size()) + body; }
QByteArray Track(const QByteArray& events) { return Chunk("MTrk", events + Hex("00FF2F00")); }

// A quarter note on middle C, starting now.
const QByteArray kBeat = Hex("00903C40") + Hex("60803C00");
// A tempo of 250000 microseconds a beat (240 a minute).
const QByteArray kFastTempo = Hex("FF510303D090");

} // namespace

TEST(MidiLayoutTest, HowLongAFilePlays)
{
    struct Case {
        const char* what;
        QByteArray file;
        qint64 ms;
    };
    const Case cases[] = {
        // Two beats at the default 120 a minute.
        {"one track", Header(0, 1) + Track(kBeat + kBeat), 1000},
        // The same with running status: the second note's messages without their status byte.
        {"running status", Header(0, 1) + Track(Hex("00903C40") + Hex("603C00") + Hex("00") + Hex("3C40") + Hex("603C00")), 1000},
        // A beat at 120, then the tempo doubles for two beats: 500 + 500 ms.
        {"a tempo change in the first track rules the others",
         Header(1, 2) + Track(Hex("60") + kFastTempo) + Track(kBeat + kBeat + kBeat), 1000},
        // Format 2: the tracks one after the other, 500 ms each.
        {"tracks one after the other", Header(2, 2) + Track(kBeat) + Track(kBeat), 1000},
        // A chunk of another kind between the tracks is passed over.
        {"a foreign chunk", Header(0, 1) + Chunk("XTRA", "hello") + Track(kBeat), 500},
        // 480 ticks a beat, one beat with a system-exclusive message in it.
        {"division and sysex", Header(0, 1, 480) + Track(Hex("00F0037E7FF7") + Hex("00903C40") + Hex("8360803C00")), 500},
        {"no events", Header(0, 1) + Track(QByteArray()), 0},
        // The end mark is missing: the track ends with its chunk.
        {"no end mark", Header(0, 1) + Chunk("MTrk", kBeat), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const std::optional<MidiLayout> layout = ReadMidiLayout(c.file, &why);
        ASSERT_TRUE(layout) << why.toStdString();
        EXPECT_EQ(layout->durationMs, c.ms);
    }
}

TEST(MidiLayoutTest, AFileThatDoesNotHoldTogetherIsRefusedWithTheReason)
{
    struct Case {
        const char* what;
        QByteArray file;
        const char* why;
    };
    const Case cases[] = {
        {"not MIDI", "RIFF....WAVE", "not a MIDI file"},
        {"a header of seven bytes", QByteArray("MThd") + Big32(7) + Hex("00000001006000") + Track(kBeat), "damaged"},
        {"format 3", Header(3, 1) + Track(kBeat), "damaged"},
        {"no tracks", Header(0, 0), "damaged"},
        {"division 0", Header(0, 1, 0) + Track(kBeat), "damaged"},
        {"SMPTE time", Header(0, 1, 0xE728) + Track(kBeat), "SMPTE"},
        {"header cut", Header(0, 1).left(10), "cut short"},
        {"fewer tracks than said", Header(1, 2) + Track(kBeat), "cut short"},
        {"a track past the end", Header(0, 1) + Track(kBeat).chopped(3), "cut short"},
        {"an event past its track", Header(0, 1) + Chunk("MTrk", Hex("00903C")), "cut short"},
        {"a time of five bytes", Header(0, 1) + Track(Hex("8080808000903C40")), "damaged"},
        {"data without a message", Header(0, 1) + Track(Hex("003C40")), "damaged"},
        {"data out of range", Header(0, 1) + Track(Hex("00903C90")), "damaged"},
        {"a tempo of two bytes", Header(0, 1) + Track(Hex("00FF51020102")), "damaged"},
        {"a real-time message", Header(0, 1) + Track(Hex("00F8")), "damaged"},
        {"a meta event past its track", Header(0, 1) + Chunk("MTrk", Hex("00FF0110") + "short"), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(ReadMidiLayout(c.file, &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}
