#pragma once
// The program's music cues and its march, played by small FM instruments.

#include "Dsp.h"

namespace soundgen {

Samples LastRoundCue(); // a short fanfare: the last deal of a round
Samples WinJingle();    // a cheerful tune for the winner
Samples EndRoundCadence();
Samples March();

} // namespace soundgen
