/*
 * A linear congruential generator whose whole state is one 32-bit number, so saving RandomState
 * and giving it back to SetRandomState repeats the same sequence.
 */
#include "Random.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

uint32_t gState = 0;

} // namespace

void Randomize()
{
    static QElapsedTimer sinceStart;
    if (!sinceStart.isValid())
        sinceStart.start();
    const auto msecs = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    const auto nsecs = static_cast<uint64_t>(sinceStart.nsecsElapsed());
    // Mix both clocks so that two seedings in the same millisecond differ.
    uint64_t mixed = msecs * 0x9E3779B97F4A7C15ull ^ nsecs;
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9ull;
    mixed ^= mixed >> 32;
    gState = static_cast<uint32_t>(mixed);
}

void RandomizeRepeatable(int32_t n)
{
    gState = static_cast<uint32_t>(n);
}

double Rnd()
{
    // From state 0 the next state is 1013904223, which gives about 0.23607. Dividing by 2^32 keeps
    // the result at least 0 and below 1.
    gState = 1664525u * gState + 1013904223u;   // mod 2^32 by unsigned wrap-around
    return gState / 4294967296.0;
}

uint32_t RandomState()
{
    return gState;
}

void SetRandomState(uint32_t state)
{
    gState = state;
}
