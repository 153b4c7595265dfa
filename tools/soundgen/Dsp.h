#pragma once
// Building blocks for the synthesised sounds: deterministic noise, filters,
// envelopes and mixing, all at one sample rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Samples in a span of seconds.
std::size_t Frames(double seconds);

// Frequency of a MIDI note number (69 = A 440 Hz).
double NoteHz(int note);

// A small xorshift generator: the same seed gives the same sound on every build.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    double Uniform();                       // [0, 1)
    double Range(double lo, double hi);
    double Noise() { return Range(-1.0, 1.0); }

private:
    std::uint64_t state_;
};

// A second-order filter in the usual audio cookbook forms. The Set calls only
// change the coefficients, so a filter can glide while it runs.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    void SetLowPass(double hz, double q);
    void SetHighPass(double hz, double q);
    void SetBandPass(double hz, double q);
    float operator()(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A linear rise over `attack` seconds, then exponential decay with time
// constant `decay`: the shape of anything struck.
double Strike(double t, double attack, double decay);

// A smooth hump over [0, 1] that peaks at `peak`: air moving, a slide.
double Hump(double x, double peak);

// Adds `src` scaled by `gain` into `dst` from `at` seconds on, growing `dst`.
void MixAt(Samples& dst, const Samples& src, double at, double gain = 1.0);

// Cuts to `seconds` and fades both ends linearly so nothing clicks.
void Finish(Samples& s, double seconds, double fadeIn, double fadeOut);

// Scales all channels together so the loudest sample sits at `peakDb` dBFS.
void Normalize(std::vector<Samples>& channels, double peakDb);

// A small room (parallel damped combs into all-passes), `wet` mixed over the dry
// signal, with `tail` seconds added for the reverberation to die away.
Samples Reverb(const Samples& dry, double wet, double tail);

} // namespace soundgen
