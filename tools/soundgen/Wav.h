#pragma once
// Writing RIFF WAVE files of uncompressed PCM.

#include "Dsp.h"

#include <filesystem>
#include <vector>

namespace soundgen {

// Writes the channels (equal lengths, samples in [-1, 1]) as 8-bit unsigned or
// 16-bit signed PCM at kRate, creating the folder. Throws std::runtime_error.
void WriteWav(const std::filesystem::path& path, const std::vector<Samples>& channels, int bits);

} // namespace soundgen
