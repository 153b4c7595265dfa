/*
 * Supplies the signal chain for the generators: sources and filters give raw samples, envelopes
 * shape them, MixAt layers them, and Finish and Normalize settle length and level. Rng, Biquad and
 * the delay lines carry state from one call to the next, so the order of calls changes the output.
 * Times are in seconds and become sample counts through Frames.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

std::size_t Frames(double seconds)
{
    // Negative times become 0 before the cast to an unsigned type; 0.1 s gives 2205.
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

double NoteHz(int note)
{
    // Twelve steps double the frequency: note 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Xorshift never leaves a state of zero; the added constant keeps seed 0 away from it.
Rng::Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}

double Rng::Uniform()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 53 bits fit a double exactly, so the result cannot round up to 1.
    return static_cast<double>(state_ >> 11) / 9007199254740992.0; // 2^53
}

double Rng::Range(double lo, double hi)
{
    return lo + (hi - lo) * Uniform();
}

Biquad Biquad::LowPass(double hz, double q)
{
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad Biquad::HighPass(double hz, double q)
{
    Biquad f;
    f.SetHighPass(hz, q);
    return f;
}

Biquad Biquad::BandPass(double hz, double q)
{
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

namespace {

struct Angle {
    double cosw, alpha;
};

Angle At(double hz, double q)
{
    // The cap of 9922.5 Hz stays below half the sample rate, beyond which the sine, and so alpha,
    // would turn negative and the filter unstable. q must not be 0.
    const double w = 2.0 * kPi * std::min(hz, 0.45 * kRate) / kRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

} // namespace

void Biquad::SetLowPass(double hz, double q)
{
    const auto [c, a] = At(hz, q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetHighPass(double hz, double q)
{
    const auto [c, a] = At(hz, q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetBandPass(double hz, double q)
{
    const auto [c, a] = At(hz, q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a); // 0 dB at the centre
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 here spares operator() a division per sample. The history is left alone, so
    // retuning does not restart the filter.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::operator()(float x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be moved before the newer one overwrites it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

double Strike(double t, double attack, double decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    // Starts at 1 when t equals attack, so it joins the rise without a jump; an attack of 0 skips
    // the division above.
    return std::exp(-(t - attack) / decay);
}

double Hump(double x, double peak)
{
    if (x <= 0 || x >= 1)
        return 0;
    const double s = x < peak ? std::sin(0.5 * kPi * x / peak)
                              : std::cos(0.5 * kPi * (x - peak) / (1 - peak));
    // Squaring flattens the slope at both ends and at the peak.
    return s * s;
}

void MixAt(Samples& dst, const Samples& src, double at, double gain)
{
    const std::size_t start = Frames(at);
    if (dst.size() < start + src.size())
        dst.resize(start + src.size());
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[start + i] += static_cast<float>(gain * src[i]);
}

void Finish(Samples& s, double seconds, double fadeIn, double fadeOut)
{
    // A shorter buffer is padded with silence, and the fade-out then falls on the padding.
    s.resize(Frames(seconds));
    const std::size_t in = std::min(Frames(fadeIn), s.size());
    const std::size_t out = std::min(Frames(fadeOut), s.size());
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Normalize(std::vector<Samples>& channels, double peakDb)
{
    float peak = 0;
    for (const Samples& c : channels)
        for (float v : c)
            peak = std::max(peak, std::abs(v));
    // Silence has no peak to scale from, and the gain would divide by zero.
    if (peak == 0)
        return;
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (Samples& c : channels)
        for (float& v : c)
            v *= gain;
}

namespace {

// A delay line fed back through a one-pole low-pass: one echo density of the room.
class Comb {
public:
    explicit Comb(std::size_t length) : buf_(length) {}
    float operator()(float x)
    {
        // Reading before writing makes the delay exactly the buffer's length, which must not be 0.
        const float y = buf_[pos_];
        store_ = y * (1 - kDamp) + store_ * kDamp;
        buf_[pos_] = x + store_ * kFeedback;
        pos_ = (pos_ + 1) % buf_.size();
        return y;
    }

private:
    static constexpr float kFeedback = 0.78f;
    static constexpr float kDamp = 0.35f;
    std::vector<float> buf_;
    std::size_t pos_ = 0;
    float store_ = 0;
};

// Thickens the combs' echoes with a short delay that feeds half of its output back.
class AllPass {
public:
    explicit AllPass(std::size_t length) : buf_(length) {}
    float operator()(float x)
    {
        const float held = buf_[pos_];
        buf_[pos_] = x + held * 0.5f;
        pos_ = (pos_ + 1) % buf_.size();
        return held - x;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
};

} // namespace

Samples Reverb(const Samples& dry, double wet, double tail)
{
    // The lengths are all prime, so the echoes seldom coincide.
    std::vector<Comb> combs{Comb(557), Comb(593), Comb(641), Comb(677)};
    std::vector<AllPass> passes{AllPass(277), AllPass(211)};
    Samples out(dry.size() + Frames(tail));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Past the end of the dry signal zeros go in, letting the delay lines ring out.
        const float x = i < dry.size() ? dry[i] : 0.0f;
        float room = 0;
        for (Comb& c : combs)
            room += c(x * 0.25f);
        for (AllPass& p : passes)
            room = p(room);
        out[i] = x + static_cast<float>(wet) * room;
    }
    return out;
}

} // namespace soundgen
