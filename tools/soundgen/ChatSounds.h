#pragma once
// The chat's sounds that ship in the user's "Sounds" folder: the slap and a
// few short calls a player can send.

#include "Dsp.h"

#include <string>
#include <vector>

namespace soundgen {

struct ChatSound {
    std::string file;   // the file name in "Sounds", "slap.wav" among them
    Samples samples;    // mono, 16-bit
};

std::vector<ChatSound> MakeChatSounds();

} // namespace soundgen
