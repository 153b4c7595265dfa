/*
 * Finds the samples of a WAV file by walking its RIFF chunks through the bytes given. The "fmt "
 * chunk must come first and supplies the sample type and frame size; the "data" chunk then fixes
 * offset and length and ends the walk. Other chunks are skipped by their stated length, and
 * anything unexpected gives no layout.
 */
#include "WavLayout.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;
// The "fmt " chunk's fields: format, channels, rate, bytes a second, block
// alignment, bits a sample; the extensible form's sub-format follows at 24.
constexpr int kFmtBasicBytes = 16;
constexpr int kFmtExtensibleBytes = 40;
// The sub-format is a GUID whose first two bytes carry the same codes as the plain format field.
constexpr int kSubFormatOffset = 24;

// These read little-endian values at any alignment and check no bounds; the caller makes sure the
// bytes are there.
quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }

std::optional<WavLayout::Sample> SampleOf(quint16 format, int bits)
{
    if (format == kFormatPcm) {
        switch (bits) {
        case 8: return WavLayout::Sample::UInt8;
        case 16: return WavLayout::Sample::Int16;
        case 32: return WavLayout::Sample::Int32;
        default: return std::nullopt;
        }
    }
    if (format == kFormatFloat && bits == 32)
        return WavLayout::Sample::Float;
    return std::nullopt;
}

} // namespace

std::optional<WavLayout> ReadWavLayout(const QByteArray& head, qint64 fileSize)
{
    const qint64 size = head.size();
    // With fileSize no smaller than the head, fileSize - body below cannot be negative.
    if (size < 12 || fileSize < size || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    const char* bytes = head.constData();
    std::optional<WavLayout> layout;   // set by the "fmt " chunk
    qint64 at = 12;
    // Offsets are 64-bit, so a chunk length near 4 GiB cannot wrap; it carries `at` past the head
    // and ends the loop.
    while (at + 8 <= size) {
        const QByteArray id = head.mid(at, 4);
        const qint64 length = U32(bytes + at + 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            // A second "fmt " chunk is refused, and the whole chunk must lie within the head
            // because its fields are read from there.
            if (layout || length < kFmtBasicBytes || body + length > size)
                return std::nullopt;
            quint16 format = U16(bytes + body);
            const int channels = U16(bytes + body + 2);
            const qint64 rate = U32(bytes + body + 4);
            const int align = U16(bytes + body + 12);
            const int bits = U16(bytes + body + 14);
            if (format == kFormatExtensible) {
                if (length < kFmtExtensibleBytes)
                    return std::nullopt;
                format = U16(bytes + body + kSubFormatOffset);
            }
            const std::optional<WavLayout::Sample> sample = SampleOf(format, bits);
            // The alignment must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
            // This also makes bytesPerFrame at least 1 for the divisions that use it.
            if (!sample || channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxSampleRate ||
                align != channels * bits / 8)
                return std::nullopt;
            layout = WavLayout{*sample, channels, static_cast<int>(rate), align, 0, 0};
        } else if (id == "data") {
            if (!layout)
                return std::nullopt;
            // A file cut short, or one whose writer never filled in the length,
            // plays what it holds.
            const qint64 held = std::min(length, fileSize - body);
            layout->dataOffset = body;
            // A trailing part of a frame is dropped. If the length field says 0xFFFFFFFF in a file
            // of 1,046 bytes with samples from 44, then 1,002 bytes are held and 1,000 are played
            // at 4 a frame.
            layout->dataBytes = held - held % layout->bytesPerFrame;
            return layout;
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
    }
    // No data chunk header lay within the head.
    return std::nullopt;
}
