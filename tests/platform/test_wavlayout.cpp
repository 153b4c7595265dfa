// Where a WAV file's samples lie, read from its first bytes: the chunk layout
// of RIFF/WAVE files, written out byte by byte here.

#include "platform/media/WavLayout.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Appends the value in little-endian order, using exactly sizeof(T) bytes. Callers name T
// explicitly, because an expression such as a conditional would otherwise deduce int and could
// write a field of the wrong width.
template <class T>
void Put(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

// The cases fill this in by position, so the order of the fields matters: {1, 2, 44100, 16, 0, 1}
// is stereo 16-bit at 44100 Hz with the align computed and sub-format 1. The defaults describe
// 16-bit mono PCM.
struct Fmt {
    quint16 format = 1;
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    quint16 align = 0;        // 0: channels * bits / 8
    quint16 subFormat = 0;    // non-zero: the extensible form with this sub-format
};

// Gives 24 bytes for the plain form and 48 for the extensible one, chunk header included; the
// expected data offsets below are built on these sizes.
QByteArray FmtChunk(const Fmt& f)
{
    // Whole bytes per frame: stereo 24-bit gives 6. Mono 4-bit would round down to 0, so the ADPCM
    // case states its own align.
    const quint16 align = f.align != 0 ? f.align : static_cast<quint16>(f.channels * f.bits / 8);
    QByteArray chunk("fmt ");
    Put<quint32>(chunk, f.subFormat != 0 ? 40 : 16);
    Put<quint16>(chunk, f.subFormat != 0 ? 0xFFFE : f.format);
    Put<quint16>(chunk, f.channels);
    Put<quint32>(chunk, f.rate);
    Put<quint32>(chunk, f.rate * align);
    Put<quint16>(chunk, align);
    Put<quint16>(chunk, f.bits);
    if (f.subFormat != 0) {
        // The 22 bytes are 2 for the valid bits, 4 for the mask and 16 for the GUID. With the 16
        // basic bytes and this size field they make up the 40 declared above.
        Put<quint16>(chunk, 22);            // the extension's size
        Put<quint16>(chunk, f.bits);        // valid bits
        Put<quint32>(chunk, 0);             // channel mask
        Put<quint16>(chunk, f.subFormat);   // the sub-format's GUID begins with the format
        // Fills the GUID's remaining 14 bytes with a placeholder pattern, not the standard PCM
        // tail.
        chunk += QByteArray(14, '\x01');
    }
    return chunk;
}

// The declared length and the bytes really present are separate, so that a truncated or unfinished
// file can be built. No pad byte is added for an odd count.
QByteArray DataChunk(quint32 declared, int held)
{
    QByteArray chunk("data");
    Put<quint32>(chunk, declared);
    return chunk + QByteArray(held, '\x10');
}

// The size covers the four-character kind plus the chunks. These 12 bytes, a plain format chunk of
// 24 and a data header of 8 put the first sample at offset 44.
QByteArray Riff(const QByteArray& chunks, const char* kind = "WAVE")
{
    QByteArray file("RIFF");
    Put<quint32>(file, static_cast<quint32>(4 + chunks.size()));
    return file + kind + chunks;
}

std::optional<WavLayout> Read(const QByteArray& file) { return ReadWavLayout(file, file.size()); }

} // namespace

TEST(WavLayout, PlayableFilesGiveTheirSamplesAndWhereTheyLie)
{
    struct Case {
        const char* what;
        QByteArray file;
        WavLayout::Sample sample;
        int channels, rate, frame;
        qint64 offset, bytes;
    };
    // The explicit length of 8 is needed because the text contains zero bytes, at which a plain C
    // string would end. With its id the chunk takes 12 bytes.
    const QByteArray list = QByteArray("LIST") + QByteArray("\x03\0\0\0abc\0", 8);   // odd length, one pad byte
    // The byte counts expected are those present, in whole frames: 1000 declared but 501 held
    // gives 500 at 2 bytes a frame, and a declared 0xFFFFFFFF with 64 held gives 64. Bytes after a
    // complete data chunk are not counted.
    const Case cases[] = {
        {"16-bit mono", Riff(FmtChunk({}) + DataChunk(1000, 1000)), WavLayout::Sample::Int16, 1, 22050, 2, 44, 1000},
        {"8-bit stereo", Riff(FmtChunk({1, 2, 8000, 8}) + DataChunk(600, 600)), WavLayout::Sample::UInt8, 2, 8000, 2, 44, 600},
        {"32-bit PCM", Riff(FmtChunk({1, 2, 44100, 32}) + DataChunk(80, 80)), WavLayout::Sample::Int32, 2, 44100, 8, 44, 80},
        {"float stereo", Riff(FmtChunk({3, 2, 48000, 32}) + DataChunk(800, 800)), WavLayout::Sample::Float, 2, 48000, 8, 44, 800},
        {"extensible PCM", Riff(FmtChunk({1, 2, 44100, 16, 0, 1}) + DataChunk(400, 400)), WavLayout::Sample::Int16, 2, 44100, 4, 12 + 48 + 8, 400},
        {"a padded chunk before the data", Riff(FmtChunk({}) + list + DataChunk(10, 10)), WavLayout::Sample::Int16, 1, 22050, 2, 12 + 24 + 12 + 8, 10},
        {"cut short in mid-frame", Riff(FmtChunk({}) + DataChunk(1000, 501)), WavLayout::Sample::Int16, 1, 22050, 2, 44, 500},
        {"length never filled in", Riff(FmtChunk({}) + DataChunk(0xFFFFFFFF, 64)), WavLayout::Sample::Int16, 1, 22050, 2, 44, 64},
        {"more after the data", Riff(FmtChunk({}) + DataChunk(6, 6) + list), WavLayout::Sample::Int16, 1, 22050, 2, 44, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WavLayout> layout = Read(c.file);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->sample, c.sample);
        EXPECT_EQ(layout->channels, c.channels);
        EXPECT_EQ(layout->sampleRate, c.rate);
        EXPECT_EQ(layout->bytesPerFrame, c.frame);
        EXPECT_EQ(layout->dataOffset, c.offset);
        EXPECT_EQ(layout->dataBytes, c.bytes);
    }
}

TEST(WavLayout, FilesTheLightPathCannotPlayGiveNothing)
{
    const QByteArray data = DataChunk(100, 100);
    QByteArray shortFmt = FmtChunk({});
    // Overwrites the low byte of the little-endian chunk size, while the 16 bytes of fields stay
    // in place.
    shortFmt[4] = 14;   // a "fmt " chunk too short for its fields
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Nine channels come with a matching align of 18, so the channel count is what rules that file
    // out. In the frame size case, stereo 16-bit needs 4 bytes a frame but 2 are declared.
    const Case cases[] = {
        {"24-bit PCM", Riff(FmtChunk({1, 2, 44100, 24}) + data)},
        {"ADPCM", Riff(FmtChunk({2, 1, 22050, 4, 256}) + data)},
        {"extensible, not PCM", Riff(FmtChunk({1, 2, 44100, 16, 0, 2}) + data)},
        {"no channels", Riff(FmtChunk({1, 0, 22050, 16, 2}) + data)},
        {"nine channels", Riff(FmtChunk({1, 9, 22050, 16}) + data)},
        {"rate 0", Riff(FmtChunk({1, 1, 0, 16}) + data)},
        {"frame size that does not fit", Riff(FmtChunk({1, 2, 22050, 16, 2}) + data)},
        {"data before its format", Riff(data + FmtChunk({}))},
        {"no data chunk", Riff(FmtChunk({}))},
        {"no format chunk", Riff(data)},
        {"two format chunks", Riff(FmtChunk({}) + FmtChunk({}) + data)},
        {"a short format chunk", Riff(shortFmt + data)},
        {"not WAVE", Riff(FmtChunk({}) + data, "AVI ")},
        {"not RIFF", QByteArray("RIFX") + Riff(FmtChunk({}) + data).mid(4)},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Read(c.file).has_value());
    }
}

TEST(WavLayout, TheDataChunkMustStartWithinTheBytesRead)
{
    QByteArray file = Riff(FmtChunk({}) + DataChunk(1000, 1000));
    // Only the first 40 bytes were read: the data chunk's header is not among them.
    EXPECT_FALSE(ReadWavLayout(file.left(40), file.size()).has_value());
    // These 44 bytes hold every header and no sample. The length of 1000 can still be confirmed
    // from the full file size of 1044, passed separately.
    const std::optional<WavLayout> layout = ReadWavLayout(file.left(44), file.size());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->dataBytes, 1000);
}
