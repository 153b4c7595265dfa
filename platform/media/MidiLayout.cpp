/*
 * Checks a MIDI file's structure and works out its playing time. ReadMidiLayout tests the header,
 * then walks the chunks and hands the body of each track to ReadTrack, which uses a Reader bounded
 * to that chunk. A Track brings back its last tick and its tempo changes, from which the ticks are
 * turned into milliseconds once the declared number of tracks is read. The first thing that does
 * not fit ends the reading, with the reason in *why.
 */
#include "MidiLayout.h"

#include <QtEndian>
#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr qint64 kHeaderBytes = 14;      // "MThd", its length (6), format, tracks, division
constexpr quint32 kHeaderLength = 6;
// A chunk begins with four letters for its kind and a big-endian length of four bytes, which does
// not count these eight.
constexpr qint64 kChunkHeadBytes = 8;
// The synthesizer reads at most this many tracks.
constexpr int kMaxTracks = 255;
// Holds from tick 0 until the first tempo event.
constexpr quint32 kDefaultMicrosPerBeat = 500000;   // 120 beats a minute
// Longer than any song; a file that claims more is played for this long at most.
constexpr double kMaxDurationMs = 24.0 * 60 * 60 * 1000;

// U16 and U32 check no bounds: the caller makes sure that the two or four bytes are there.
quint16 U16(const char* p) { return qFromBigEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromBigEndian<quint32>(p); }

// A cursor over the bytes from `from` up to, but not including, `to`. It keeps a reference, so the
// byte array must outlive it.
class Reader {
public:
    Reader(const QByteArray& bytes, qint64 from, qint64 to) : bytes_(bytes), at_(from), end_(to) {}

    bool AtEnd() const { return at_ >= end_; }
    bool Byte(quint8* value)
    {
        if (at_ >= end_)
            return false;
        *value = static_cast<quint8>(bytes_[at_++]);
        return true;
    }
    // A variable-length number: at most four bytes of seven bits.
    bool Number(quint32* value, bool* damaged)
    {
        *value = 0;
        // The top bit says that another byte follows. 0x81 0x48 gives 1, then 1 * 128 + 72 = 200.
        // False with *damaged set means that the fourth byte still asked for more; false without
        // it means that the bytes ran out. *damaged is not cleared here, so the caller starts it
        // at false.
        for (int i = 0; i < 4; ++i) {
            quint8 b = 0;
            if (!Byte(&b))
                return false;
            *value = (*value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        *damaged = true;
        return false;
    }
    bool Skip(qint64 count)
    {
        // Compared with what is left, so no sum can run past the end. A negative count passes and
        // steps back, which ReadTrack uses to return a byte it has just read.
        if (count > end_ - at_)
            return false;
        at_ += count;
        return true;
    }
    qint64 At() const { return at_; }

private:
    const QByteArray& bytes_;
    qint64 at_;
    qint64 end_;
};

struct Track {
    qint64 lastTick = 0;
    std::vector<std::pair<qint64, quint32>> tempos;   // (tick, microseconds a beat)
};

// One track chunk's events; false, with *why, when they do not hold together.
bool ReadTrack(const QByteArray& bytes, qint64 from, qint64 to, Track* track, QString* why)
{
    Reader r(bytes, from, to);
    qint64 tick = 0;
    quint8 running = 0;
    const auto damaged = [why](const char* what) {
        *why = QString::fromLatin1(what);
        return false;
    };
    const QString cut = QStringLiteral("the file is cut short or damaged: a track ends inside an event.");
    // The end of the chunk is looked for between events only, so a track without an end-of-track
    // event is accepted when its last event ends exactly there.
    while (!r.AtEnd()) {
        quint32 delta = 0;
        bool bad = false;
        if (!r.Number(&delta, &bad))
            return bad ? damaged("the file is damaged: a track holds a time that is too long.") : (*why = cut, false);
        // Times in the file count from the previous event; the sum gives the tick from the start
        // of the track.
        tick += delta;
        track->lastTick = tick;
        quint8 status = 0;
        if (!r.Byte(&status))
            return *why = cut, false;
        if (status < 0x80) {
            // Running status: the data byte belongs to the last channel message.
            if (running == 0)
                return damaged("the file is damaged: a track holds data without a message.");
            // The byte just read is data, so it is given back for the data loop below. After 90 3C
            // 40, the bytes 00 3E 40 are a time of 0 and a second 0x90 message with data 3E 40.
            status = running;
            if (!r.Skip(-1))
                return *why = cut, false;
        }
        if (status == 0xFF) {
            quint8 type = 0;
            quint32 length = 0;
            if (!r.Byte(&type) || !r.Number(&length, &bad))
                return bad ? damaged("the file is damaged: a track holds an event that is too long.") : (*why = cut, false);
            // The start of the body is noted before Skip, and Skip then proves that the body lies
            // inside the chunk; only after that are its bytes read directly.
            const qint64 body = r.At();
            if (!r.Skip(length))
                return *why = cut, false;
            if (type == 0x51) {
                if (length != 3)
                    return damaged("the file is damaged: a track holds a tempo of the wrong size.");
                // Three bytes, the highest first: 07 A1 20 gives 500000 microseconds a beat.
                const quint32 micros = (static_cast<quint8>(bytes[body]) << 16) |
                                       (static_cast<quint8>(bytes[body + 1]) << 8) |
                                       static_cast<quint8>(bytes[body + 2]);
                track->tempos.emplace_back(tick, micros);
            } else if (type == 0x2F) {
                return true;   // the end of the track; whatever follows is not read
            }
            // Running status does not reach across a meta event: the next event must bring its own
            // status byte.
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            quint32 length = 0;
            if (!r.Number(&length, &bad))
                return bad ? damaged("the file is damaged: a track holds an event that is too long.") : (*why = cut, false);
            if (!r.Skip(length))
                return *why = cut, false;
            // As after a meta event, a data byte may not follow without a new status.
            running = 0;
        } else if (status >= 0xF0) {
            return damaged("the file is damaged: a track holds a message that has no place in a file.");
        } else {
            running = status;
            const quint8 kind = status & 0xF0;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel messages two.
            const int data = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            for (int i = 0; i < data; ++i) {
                quint8 b = 0;
                if (!r.Byte(&b))
                    return *why = cut, false;
                if (b >= 0x80)
                    return damaged("the file is damaged: a message's data is out of range.");
            }
        }
    }
    return true;
}

} // namespace

bool LooksLikeMidi(const QByteArray& head) { return head.startsWith("MThd"); }

std::optional<MidiLayout> ReadMidiLayout(const QByteArray& bytes, QString* why)
{
    const qint64 size = bytes.size();
    if (!LooksLikeMidi(bytes)) {
        *why = QStringLiteral("it is not a MIDI file.");
        return std::nullopt;
    }
    if (size > kMaxMidiBytes) {
        *why = QStringLiteral("the file is too large for a MIDI song.");
        return std::nullopt;
    }
    // The signature vouches for four bytes only; the header fields below are read up to byte 14.
    if (size < kHeaderBytes) {
        *why = QStringLiteral("the file is cut short: its header is incomplete.");
        return std::nullopt;
    }
    const char* p = bytes.constData();
    const quint16 format = U16(p + 8);
    const quint16 tracks = U16(p + 10);
    const quint16 division = U16(p + 12);
    // A division of 0 must be refused here, since the times below are divided by it.
    if (U32(p + 4) != kHeaderLength || format > 2 || tracks == 0 || tracks > kMaxTracks || division == 0) {
        *why = QStringLiteral("the file is damaged: its header makes no sense.");
        return std::nullopt;
    }
    // With the top bit clear, division is the number of ticks in a beat, as the sums below take
    // it.
    if ((division & 0x8000) != 0) {
        *why = QStringLiteral("it counts time in frames of film (SMPTE), which the synthesizer does not play.");
        return std::nullopt;
    }

    std::vector<Track> read;
    qint64 at = kHeaderBytes;
    // Only track chunks are counted, so other chunks may stand between them. Whatever follows the
    // last declared track is not looked at.
    while (static_cast<int>(read.size()) < tracks) {
        if (at + kChunkHeadBytes > size) {
            *why = QStringLiteral("the file is cut short: it holds fewer tracks than it says.");
            return std::nullopt;
        }
        const qint64 length = U32(p + at + 4);
        const qint64 body = at + kChunkHeadBytes;
        // The check above leaves size - body at 0 or more, and the 32-bit length is held in 64
        // bits, so neither side can overflow.
        if (length > size - body) {
            *why = QStringLiteral("the file is cut short: a track goes past its end.");
            return std::nullopt;
        }
        // Chunks of other kinds are passed over.
        if (bytes.mid(at, 4) == "MTrk") {
            Track track;
            if (!ReadTrack(bytes, body, body + length, &track, why))
                return std::nullopt;
            read.push_back(std::move(track));
        }
        // Goes by the chunk's length and not by where ReadTrack stopped, which may be earlier, at
        // an end-of-track event.
        at = body + length;
    }

    // The tempo map: in a file of one track or of tracks played together,
    // each tempo holds for every track from its tick on.
    double ms = 0;
    if (format == 2) {
        // One track after the other, each with its own tempi.
        for (const Track& t : read) {
            std::map<qint64, quint32> map(t.tempos.begin(), t.tempos.end());
            qint64 tick = 0;
            quint32 tempo = kDefaultMicrosPerBeat;
            for (const auto& [when, micros] : map) {
                // Ticks times microseconds a beat, divided by ticks a beat, then by 1000 for
                // milliseconds. With division 480 and the default tempo, 960 ticks last 1000 ms.
                ms += static_cast<double>(when - tick) * tempo / division / 1000.0;
                tick = when;
                tempo = micros;
            }
            // The stretch after the last tempo change. The sum goes on from track to track, while
            // tick and tempo start anew for each.
            ms += static_cast<double>(t.lastTick - tick) * tempo / division / 1000.0;
        }
    } else {
        std::map<qint64, quint32> map;
        qint64 last = 0;
        for (const Track& t : read) {
            // Tempos of all tracks go into one map sorted by tick; of two on the same tick, the
            // one read last holds.
            for (const auto& tempo : t.tempos)
                map[tempo.first] = tempo.second;
            last = std::max(last, t.lastTick);
        }
        qint64 tick = 0;
        quint32 tempo = kDefaultMicrosPerBeat;
        for (const auto& [when, micros] : map) {
            if (when > last)
                break;
            ms += static_cast<double>(when - tick) * tempo / division / 1000.0;
            tick = when;
            tempo = micros;
        }
        // With division 480, a tempo of 250000 at tick 480 and the last event at 1440, the loop
        // adds 500 ms and this line another 500.
        ms += static_cast<double>(last - tick) * tempo / division / 1000.0;
    }
    MidiLayout layout;
    layout.format = format;
    layout.tracks = tracks;
    // The limit is applied while the sum is still a double, so a huge one is cut before it has to
    // fit an integer.
    layout.durationMs = static_cast<qint64>(std::min(ms, kMaxDurationMs));
    return layout;
}
