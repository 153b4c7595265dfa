#pragma once
// The program's random-number generator: a 32-bit linear congruential
// generator, x := (1664525 * x + 1013904223) mod 2^32, each number x / 2^32.
// The tutorial and the sample games are dealt from repeatable sequences, so
// the first numbers for a seed must never change.

#include <cstdint>

// Seeds from the clock.
void Randomize();
// Resets to the repeatable sequence of n: the state is set from n alone.
void RandomizeRepeatable(int32_t n);
// The next number, 0 <= Rnd() < 1.
double Rnd();

uint32_t RandomState();
void SetRandomState(uint32_t state);
