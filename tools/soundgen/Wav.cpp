/*
 * Turns float channels into a complete RIFF WAVE image in memory, then writes it to disk in one
 * go. The arguments are checked first, so a bad format or unequal lengths throw before a folder or
 * file is touched. Sizes are worked out before the header because they precede the samples.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

void PutLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One sample as its PCM code: unsigned around 128 for 8 bits, signed for 16.
std::uint32_t Code(float v, int bits)
{
    // Clamping keeps louder input from wrapping round: 1.5 becomes 255 in 8 bits, and -1.5 becomes
    // 1.
    const double x = std::clamp(static_cast<double>(v), -1.0, 1.0);
    if (bits == 8)
        return static_cast<std::uint32_t>(std::lround(x * 127.0) + 128);
    // Going through 16 bits keeps the sign from spreading into the upper half: -1.0 gives -32767,
    // returned as 0x8001.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767.0)));
}

} // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<Samples>& channels, int bits)
{
    if (channels.empty() || (bits != 8 && bits != 16))
        throw std::runtime_error("unsupported format for " + path.string());
    const std::size_t frames = channels.front().size();
    for (const Samples& c : channels)
        if (c.size() != frames)
            throw std::runtime_error("channels of different lengths for " + path.string());

    const auto count = static_cast<std::uint32_t>(channels.size());
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bits) / 8;
    const auto dataSize = static_cast<std::uint32_t>(frames) * count * bytesPerSample;
    const std::uint32_t pad = dataSize % 2; // chunks are word aligned

    std::string out;
    out += "RIFF";
    // The RIFF size counts the pad byte, the data size below doesn't: three 8-bit mono frames give
    // 40 and 3.
    PutLE(out, 4 + (8 + 16) + (8 + dataSize + pad), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, count, 2);
    PutLE(out, kRate, 4);
    PutLE(out, kRate * count * bytesPerSample, 4);
    PutLE(out, count * bytesPerSample, 2);
    PutLE(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    PutLE(out, dataSize, 4);
    // Channels are interleaved, one sample of each per frame.
    for (std::size_t i = 0; i < frames; ++i)
        for (const Samples& c : channels)
            PutLE(out, Code(c[i], bits), static_cast<int>(bytesPerSample));
    if (pad)
        out.push_back('\0');

    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // The flush brings out buffered write errors; a failed open also ends here.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace soundgen
