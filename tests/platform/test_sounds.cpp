// The synthesised sounds: the effects embedded as ":/SOUND/<number>" and the
// cues and march staged in the program's Data folder.

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

// A RIFF WAVE file read back chunk by chunk; `error` says what is wrong with it.
struct Wave {
    // Empty means the parse succeeded. The tests assert that before using the other fields,
    // because the methods below divide by them.
    std::string error;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray data;

    // Bytes divided by bytes per second: mono 16-bit at 22050 Hz takes 44100 bytes a second, so
    // 22050 bytes last 0.5 s.
    double Seconds() const { return double(data.size()) / (rate * channels * bits / 8); }

    // Sample i (all channels interleaved) as a fraction of full scale.
    double At(qsizetype i) const
    {
        // 8-bit WAVE samples are unsigned and rest at 128, so byte 0 gives -1.0 and byte 128 gives
        // 0. Any other depth is read as signed 16-bit, which is why callers check the depth first.
        if (bits == 8)
            return (static_cast<unsigned char>(data[i]) - 128) / 128.0;
        return qFromLittleEndian<qint16>(data.constData() + 2 * i) / 32768.0;
    }
    // Counts single samples, not frames: 600 bytes of 8-bit stereo are 600 samples in 300 frames.
    qsizetype Count() const { return data.size() / (bits / 8); }

    double Peak() const
    {
        double peak = 0;
        for (qsizetype i = 0; i < Count(); ++i)
            peak = std::max(peak, std::abs(At(i)));
        return peak;
    }
};

quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Walks the chunks from byte 12 and stops at the first "data" chunk, so nothing after it is
// examined. On a fault it returns with the error set and whatever fields it had already filled in.
Wave ParseWave(const QByteArray& bytes)
{
    Wave w;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    // The RIFF size leaves out the four-byte id and the size field itself, hence the 8.
    if (U32(bytes, 4) != quint32(bytes.size() - 8)) {
        w.error = "the RIFF size does not match the file";
        return w;
    }
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = U32(bytes, at + 4);
        if (at + 8 + size > bytes.size()) {
            w.error = "chunk " + id.toStdString() + " runs past the end";
            return w;
        }
        // A format chunk longer than 16 bytes is accepted and its extra bytes skipped. A shorter
        // one is passed over like an unknown chunk, so the data chunk after it is reported as
        // coming before the format.
        if (id == "fmt " && size >= 16) {
            w.format = U16(bytes, at + 8);
            w.channels = U16(bytes, at + 10);
            w.rate = int(U32(bytes, at + 12));
            const quint32 byteRate = U32(bytes, at + 16);
            const int blockAlign = U16(bytes, at + 20);
            w.bits = U16(bytes, at + 22);
            // The derived fields must agree with the basic ones: mono 16-bit at 22050 Hz needs a
            // block align of 2 and a byte rate of 44100.
            if (w.bits % 8 || blockAlign != w.channels * w.bits / 8
                || byteRate != quint32(w.rate * blockAlign)) {
                w.error = "inconsistent block align or byte rate";
                return w;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || w.channels == 0) {
                w.error = "data before the format";
                return w;
            }
            if (size % (w.channels * w.bits / 8)) {
                w.error = "data is not whole frames";
                return w;
            }
            w.data = bytes.mid(at + 8, size);
            return w;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte it does not
        // count: a size of 3 advances by 8 + 3 + 1 = 12.
        at += 8 + size + size % 2;
    }
    w.error = "no data chunk";
    return w;
}

// A file that cannot be opened gives an empty array, which ParseWave then reports as not being a
// RIFF WAVE file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Audible but well clear of clipping, and starting and ending at rest so
// nothing clicks.
void ExpectLevels(const Wave& w)
{
    const double peak = w.Peak();
    EXPECT_GT(peak, 0.25) << "silent or nearly so";
    EXPECT_LT(peak, 0.8) << "too close to clipping";
    for (int c = 0; c < w.channels; ++c) {
        // In 8-bit sound one step is 1/128, so a channel may begin at most two steps from rest
        // (0.0156); three steps (0.0234) fail. In 16-bit sound the limit falls at 655 steps.
        EXPECT_LT(std::abs(w.At(c)), 0.02) << "channel " << c << " starts with a click";
        // The last frame holds the final sample of each channel: with 600 stereo samples these are
        // numbers 598 and 599.
        EXPECT_LT(std::abs(w.At(w.Count() - w.channels + c)), 0.02) << "channel " << c << " ends with a click";
    }
}

// What one embedded effect must look like; both duration limits are inclusive.
struct EffectCase {
    int number;
    int channels;
    int bits;
    double minSeconds, maxSeconds;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages, instead of dumping the struct's bytes.
void PrintTo(const EffectCase& e, std::ostream* os)
{
    *os << ":/SOUND/" << e.number;
}

// The numbers have gaps: 114, 116 and 123 have no row. Only 120, 122 and 124 are 8-bit, and only
// 122 is stereo.
const EffectCase kEffects[] = {
    {106, 1, 16, 0.1, 0.5}, {107, 1, 16, 0.02, 0.2}, {108, 1, 16, 0.3, 1.2}, {109, 1, 16, 0.1, 0.5},
    {110, 1, 16, 0.05, 0.3}, {111, 1, 16, 0.05, 0.5}, {112, 1, 16, 0.1, 0.5}, {113, 1, 16, 0.2, 0.7},
    {115, 1, 16, 0.1, 0.5}, {117, 1, 16, 0.1, 0.5}, {118, 1, 16, 0.2, 0.7}, {119, 1, 16, 0.05, 0.5},
    {120, 1, 8, 0.1, 0.5},  {121, 1, 16, 0.5, 1.2}, {122, 2, 8, 0.3, 1.2},  {124, 1, 8, 0.2, 1.2},
};

class EmbeddedSound : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EmbeddedSound, IsPlayablePcmOfItsFormat)
{
    const EffectCase& e = GetParam();
    const QString path = QStringLiteral(":/SOUND/%1").arg(e.number);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " is not linked in";
    const Wave w = ParseWave(ReadAll(path));
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.channels, e.channels);
    // This has to stop the test on a mismatch, since the level checks choose how to decode samples
    // by the depth.
    ASSERT_EQ(w.bits, e.bits);
    EXPECT_GE(w.Seconds(), e.minSeconds);
    EXPECT_LE(w.Seconds(), e.maxSeconds);
    ExpectLevels(w);
}

INSTANTIATE_TEST_SUITE_P(Effects, EmbeddedSound, ::testing::ValuesIn(kEffects),
                         [](const auto& test) { return std::to_string(test.param.number); });

TEST(EmbeddedSoundSet, EveryEffectIsItsOwnSound)
{
    QSet<QByteArray> seen;
    // Only the sample bytes are compared, so a differing header does not make two sounds distinct.
    // Files that fail to parse all give empty data and collapse into one entry, which also breaks
    // the count.
    for (const EffectCase& e : kEffects)
        seen.insert(ParseWave(ReadAll(QStringLiteral(":/SOUND/%1").arg(e.number))).data);
    EXPECT_EQ(seen.size(), qsizetype(std::size(kEffects)));
}

// The name serves both as the file name without ".wav" and as the test's suffix, so it must keep
// to characters GoogleTest allows there.
struct CueCase {
    const char* name;
    double minSeconds, maxSeconds;
};

void PrintTo(const CueCase& c, std::ostream* os)
{
    *os << c.name;
}

const CueCase kCues[] = {{"LastRound", 1.0, 2.2}, {"win", 1.8, 3.5}, {"EndRound", 1.2, 2.5}};

QString DataPath(const QString& file)
{
    // The directory macro must expand to a string literal, because it is joined to "/Data/" at
    // compile time.
    return QStringLiteral(VERRANO_STAGE_DIR "/Data/") + file;
}

class StagedSoundCue : public ::testing::TestWithParam<CueCase> {};

TEST_P(StagedSoundCue, IsMono16BitPcm)
{
    const CueCase& c = GetParam();
    const QByteArray bytes = ReadAll(DataPath(QString::fromLatin1(c.name) + ".wav"));
    ASSERT_FALSE(bytes.isEmpty()) << c.name << ".wav is missing from the staged Data folder";
    const Wave w = ParseWave(bytes);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.channels, 1);
    ASSERT_EQ(w.bits, 16);
    EXPECT_GE(w.Seconds(), c.minSeconds);
    EXPECT_LE(w.Seconds(), c.maxSeconds);
    ExpectLevels(w);
}

INSTANTIATE_TEST_SUITE_P(Cues, StagedSoundCue, ::testing::ValuesIn(kCues),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StagedSoundMarch, IsAnMp3OfTheWholeTune)
{
    const QByteArray mp3 = ReadAll(DataPath(QStringLiteral("marchmelody.mp3")));
    // Stops here on a missing file, because the frame check below indexes the first two bytes.
    ASSERT_GE(mp3.size(), 4) << "marchmelody.mp3 is missing from the staged Data folder";
    const bool id3 = mp3.startsWith("ID3");
    // An MPEG audio frame opens with eleven set bits: a full 0xFF, then the top three bits of the
    // next byte. 0xFB passes, as 0xFB & 0xE0 is 0xE0.
    const bool frameSync = quint8(mp3[0]) == 0xFF && (quint8(mp3[1]) & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || frameSync) << "starts with neither an ID3 tag nor an MP3 frame";
    // Twenty seconds and more at 128 kbit/s; a cut-short encode is far smaller.
    EXPECT_GT(mp3.size(), 20 * 128000 / 8);
}

} // namespace
