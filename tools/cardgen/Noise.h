#pragma once
// Smooth value noise for the textures: the same on every run and machine.

#include <cmath>
#include <cstdint>

namespace cardgen {

// A pseudo-random number in [0, 1) for the lattice point (x, y).
inline double Lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h / 4294967296.0;
}

// Value noise in [0, 1), smoothly interpolated between lattice points.
inline double Noise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = Lattice(ix, iy, seed) + sx * (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed));
    const double bottom =
        Lattice(ix, iy + 1, seed) + sx * (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed));
    return top + sy * (bottom - top);
}

// Several octaves of noise, each twice as fine and half as strong, in [0, 1).
inline double Fractal(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(x, y, seed + o);
        weight += amplitude;
        amplitude /= 2;
        x *= 2;
        y *= 2;
    }
    return sum / weight;
}

} // namespace cardgen
