/*
 * Builds short sound files byte by byte and leaves the writing to WriteFile. The sampled formats
 * take their tone from ToneSamples, in the byte order their container needs, and put a header
 * before it with AppendLittle or AppendBig. The MP3 is made from a temporary WAV by the external
 * lame program, while the MIDI file holds note events and no samples.
 */
#include "tests/SongFiles.h"

#include "tests/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace {

constexpr int kRate = 22050;

// Each sample takes two bytes, so 0.5 seconds gives 11025 samples in 22050 bytes. The peak of 8000
// stays well inside the range of qint16.
QByteArray ToneSamples(double seconds, bool bigEndian)
{
    const int count = static_cast<int>(seconds * kRate);
    QByteArray samples(count * 2, '\0');
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<qint16>(8000 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
        if (bigEndian)
            qToBigEndian(v, samples.data() + 2 * i);
        else
            qToLittleEndian(v, samples.data() + 2 * i);
    }
    return samples;
}

template <class T>
void AppendLittle(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

template <class T>
void AppendBig(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToBigEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

} // namespace

namespace {

// A mono PCM WAV file of the given samples, each bytesPerSample long.
QByteArray MonoWav(const QByteArray& samples, quint16 bytesPerSample)
{
    QByteArray wav("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: of the 44 header bytes 36 count, so 200
    // bytes of samples give 236.
    AppendLittle<quint32>(wav, 36 + samples.size());
    wav += "WAVEfmt ";
    AppendLittle<quint32>(wav, 16);
    AppendLittle<quint16>(wav, 1);        // PCM
    AppendLittle<quint16>(wav, 1);        // mono
    AppendLittle<quint32>(wav, kRate);
    AppendLittle<quint32>(wav, kRate * bytesPerSample);
    AppendLittle<quint16>(wav, bytesPerSample);
    AppendLittle<quint16>(wav, 8 * bytesPerSample);
    wav += "data";
    AppendLittle<quint32>(wav, samples.size());
    return wav + samples;
}

} // namespace

void WriteToneWav(const QString& path, double seconds)
{
    WriteFile(path, MonoWav(ToneSamples(seconds, false), 2));
}

void WriteToneWav24(const QString& path, double seconds)
{
    const QByteArray tone = ToneSamples(seconds, false);
    QByteArray samples;
    // The low byte comes first in a WAV, so the zero goes in front: 0x1234, stored as 34 12,
    // becomes 00 34 12, which is 0x123400.
    for (qsizetype i = 0; i + 1 < tone.size(); i += 2)
        samples += QByteArray(1, '\0') + tone.mid(i, 2);   // the 16-bit sample as the top of 24 bits
    WriteFile(path, MonoWav(samples, 3));
}

bool WriteToneMp3(const QString& path, double seconds)
{
    const QString wav = path + QStringLiteral(".wav");
    WriteToneWav(wav, seconds);
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), wav, path});
    // waitForFinished is also false when lame could not be started, so a machine without it gets
    // false here.
    const bool made = lame.waitForFinished(60000) && lame.exitStatus() == QProcess::NormalExit && lame.exitCode() == 0;
    QFile::remove(wav);
    return made && QFile::exists(path);
}

void WriteToneAu(const QString& path, double seconds)
{
    const QByteArray samples = ToneSamples(seconds, true);
    QByteArray au(".snd");
    AppendBig<quint32>(au, 24);           // header length
    AppendBig<quint32>(au, samples.size());
    AppendBig<quint32>(au, 3);            // 16-bit linear PCM
    AppendBig<quint32>(au, kRate);
    AppendBig<quint32>(au, 1);            // mono
    WriteFile(path, au + samples);
}

void WriteTuneMidi(const QString& path, int notes)
{
    // The note-off events below wait hex 60 ticks, which is this 96, so the two must change
    // together.
    constexpr quint16 kTicksPerBeat = 96;
    QByteArray track;
    track += QByteArray::fromHex("00FF5103") + QByteArray::fromHex("07A120");   // 500000 us a beat
    track += QByteArray::fromHex("00C000");                                     // piano
    for (int n = 0; n < notes; ++n) {
        // The keys go round 60, 64, 68 and then 60 again.
        const char key = static_cast<char>(60 + 4 * (n % 3));
        track += QByteArray::fromHex("0090") + key + '\x64';
        track += QByteArray::fromHex("6080") + key + '\0';   // off, a beat later
    }
    // The end-of-track event is part of the track, so it must be added before the track's size is
    // written.
    track += QByteArray::fromHex("00FF2F00");
    QByteArray midi("MThd");
    AppendBig<quint32>(midi, 6);
    AppendBig<quint16>(midi, 0);
    AppendBig<quint16>(midi, 1);
    AppendBig<quint16>(midi, kTicksPerBeat);
    midi += "MTrk";
    AppendBig<quint32>(midi, track.size());
    WriteFile(path, midi + track);
}
