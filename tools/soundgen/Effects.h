#pragma once
// The program's sound effects, each known by its resource number.

#include "Dsp.h"

#include <vector>

namespace soundgen {

struct Effect {
    int number;
    int bits;                      // 8 or 16
    std::vector<Samples> channels; // one (mono) or two (stereo)
};

std::vector<Effect> MakeEffects();

} // namespace soundgen
