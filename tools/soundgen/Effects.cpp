#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// One ringing mode of whatever is struck.
struct Mode {
    double hz;
    double decay; // time constant, seconds
    double gain;
};

// A card (or a finger, or a block) hitting a surface: a burst of band-limited
// noise for the slap and damped sines for what it sets ringing.
struct Tap {
    double noiseDecay = 0.010;
    double lowCut = 300;
    double highCut = 4000;
    double bodyGain = 1.0;
    std::vector<Mode> body;
};

// What a card lands on: its resonances and how bright the slap sounds on it.
struct Surface {
    std::vector<Mode> modes;
    double slapHighCut;
    double slideLow, slideHigh; // band a sliding card rubs in
};

// A wooden table: a dull thump and a short knock, nothing that rings.
const Surface kWood{{{150, 0.022, 0.55}, {310, 0.014, 0.35}, {640, 0.007, 0.15}},
                    3200, 500, 1400};

// A thin metal tray: a dull low mode and bright, long, inharmonic rings.
const Surface kMetal{{{470, 0.030, 0.25},
                      {1530, 0.110, 0.14},
                      {2610, 0.085, 0.12},
                      {3890, 0.065, 0.09},
                      {5290, 0.045, 0.06}},
                     7000, 1600, 4200};

Samples RenderTap(const Tap& tap, Rng& rng)
{
    double longest = tap.noiseDecay;
    for (const Mode& m : tap.body)
        longest = std::max(longest, m.decay);
    // Each hit lands a little differently, so repeated taps are not copies.
    std::vector<double> hz;
    for (const Mode& m : tap.body)
        hz.push_back(m.hz * rng.Range(0.97, 1.03));

    Samples out(Frames(longest * 7));
    Biquad high = Biquad::HighPass(tap.lowCut);
    Biquad low = Biquad::LowPass(tap.highCut);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 2.0 * low(high(static_cast<float>(rng.Noise()))) * Strike(t, 0.0006, tap.noiseDecay);
        for (std::size_t k = 0; k < hz.size(); ++k)
            s += tap.bodyGain * tap.body[k].gain * std::sin(2 * kPi * hz[k] * t)
                 * Strike(t, 0.001, tap.body[k].decay);
        out[i] = static_cast<float>(s);
    }
    return out;
}

// Noise through a band-pass whose centre glides from one pitch to another,
// under a smooth hump peaking at `peak`: air rushing, or a card sliding.
Samples Swish(double seconds, double fromHz, double toHz, double q, double peak, Rng& rng)
{
    Samples out(Frames(seconds));
    Biquad band;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        if (i % 16 == 0)
            band.SetBandPass(fromHz * std::pow(toHz / fromHz, x), q);
        out[i] = static_cast<float>(band(static_cast<float>(rng.Noise())) * Hump(x, peak));
    }
    return out;
}

// A struck tone; each partial's hz is a multiple of `hz`, with its own decay:
// bells and chimes.
Samples Bell(double hz, double seconds, const std::vector<Mode>& partials)
{
    Samples out(Frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0;
        for (const Mode& p : partials)
            s += p.gain * std::sin(2 * kPi * hz * p.hz * t) * Strike(t, 0.003, p.decay);
        out[i] = static_cast<float>(s);
    }
    return out;
}

Effect Mono(int number, Samples s, double peakDb, int bits = 16)
{
    Effect e{number, bits, {std::move(s)}};
    Normalize(e.channels, peakDb);
    return e;
}

Tap CardTap(const Surface& surface, double noiseDecay, double lowCut, double bodyGain)
{
    return {noiseDecay, lowCut, surface.slapHighCut, bodyGain, surface.modes};
}

// Dealt: the card flicks off the deck and lands lightly.
Samples Dealt(const Surface& surface, double seconds, Rng rng)
{
    Samples s;
    MixAt(s, Swish(0.04, 2500, 5000, 1.5, 0.85, rng), 0.0, 0.35);
    MixAt(s, RenderTap(CardTap(surface, 0.006, 900, 0.45), rng), 0.035);
    Finish(s, seconds, 0.002, 0.03);
    return s;
}

// Laid: the card comes down flat and skids briefly to rest.
Samples Laid(const Surface& surface, double seconds, Rng rng)
{
    Samples s;
    MixAt(s, RenderTap(CardTap(surface, 0.013, 250, 1.0), rng), 0.0);
    MixAt(s, Swish(0.07, surface.slideHigh, surface.slideLow, 0.8, 0.2, rng), 0.012, 0.3);
    Finish(s, seconds, 0.001, 0.04);
    return s;
}

// Played: a brisk swing through the air, then a firm slap with a crack.
Samples Played(const Surface& surface, double seconds, Rng rng)
{
    Samples s;
    MixAt(s, Swish(0.07, 900, 3500, 1.0, 0.9, rng), 0.0, 0.45);
    Tap slap = CardTap(surface, 0.009, 200, 1.25);
    slap.body.push_back({surface.slapHighCut * 0.55, 0.004, 0.5}); // the card's edge
    MixAt(s, RenderTap(slap, rng), 0.065);
    Finish(s, seconds, 0.002, 0.04);
    return s;
}

// Captured: a quick run of cards gathered onto each other, then the pile
// slides off the table.
Samples Capture(const Surface& surface, double seconds, Rng rng)
{
    const double times[] = {0.0, 0.048, 0.09, 0.145};
    const double gains[] = {0.75, 0.55, 0.8, 0.6};
    Samples s;
    for (int i = 0; i < 4; ++i)
        MixAt(s, RenderTap(CardTap(surface, 0.007, 600, 0.55), rng), times[i], gains[i]);
    MixAt(s, Swish(0.22, surface.slideHigh, surface.slideLow, 0.7, 0.35, rng), 0.16, 0.3);
    Finish(s, seconds, 0.001, 0.04);
    return s;
}

Samples MenuSlide(Rng rng)
{
    Samples s;
    MixAt(s, Swish(0.18, 450, 2000, 1.2, 0.7, rng), 0.0, 0.6);
    MixAt(s, RenderTap({0.004, 1500, 6000, 1.0, {{880, 0.012, 0.35}, {1790, 0.006, 0.12}}}, rng), 0.17);
    Finish(s, 0.27, 0.005, 0.03);
    return s;
}

Samples MenuClick(Rng rng)
{
    Samples s = RenderTap({0.0015, 2000, 9000, 1.0, {{1900, 0.006, 0.6}, {4100, 0.003, 0.25}, {620, 0.008, 0.2}}},
                          rng);
    Finish(s, 0.06, 0.0005, 0.01);
    return s;
}

// A doorbell: a high note, then a major third below, both bell-like.
Samples DingDong()
{
    const std::vector<Mode> partials{{1, 0.35, 1.0}, {2, 0.18, 0.35}, {3, 0.09, 0.12}, {4.2, 0.04, 0.08}};
    Samples s;
    MixAt(s, Bell(NoteHz(76), 0.6, partials), 0.0);
    MixAt(s, Bell(NoteHz(72), 0.6, partials), 0.26);
    Finish(s, 0.8, 0.001, 0.12);
    return s;
}

// A buzzy tone: odd harmonics strong, even ones weaker, below 4 kHz.
Samples Buzz(double hz, double seconds)
{
    Samples out(Frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0;
        for (int k = 1; k * hz < 4000; ++k)
            s += (k % 2 ? 1.0 : 0.5) / k * std::sin(2 * kPi * k * hz * t);
        const double edge = std::min({1.0, t / 0.004, (seconds - t) / 0.02});
        out[i] = static_cast<float>(s * edge);
    }
    return out;
}

// "Uh-uh": two low buzzes, the second lower.
Samples Refused()
{
    Samples s;
    MixAt(s, Buzz(140, 0.1), 0.0);
    MixAt(s, Buzz(110, 0.12), 0.14);
    Biquad soft = Biquad::LowPass(2200);
    for (float& v : s)
        v = soft(v);
    Finish(s, 0.28, 0.001, 0.01);
    return s;
}

// A quick upward-gliding sine: a bubble popping.
Samples Blip()
{
    Samples s(Frames(0.12));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * 700 * std::pow(1500.0 / 700.0, std::min(1.0, t / 0.05)) / kRate;
        s[i] = static_cast<float>((std::sin(phase) + 0.2 * std::sin(2 * phase)) * Strike(t, 0.002, 0.028));
    }
    Finish(s, 0.12, 0.0, 0.02);
    return s;
}

// A riffle: the two halves of the deck flick into each other, card by card,
// and the deck is squared at the end.
Samples Shuffle(Rng rng)
{
    Samples s;
    double t = 0.02;
    while (t < 0.7) {
        const double gain = rng.Range(0.45, 1.0) * std::min(1.0, t / 0.06);
        Tap flick{0.0012, rng.Range(1800, 3000), 8000, rng.Range(0.1, 0.3), {{rng.Range(280, 420), 0.004, 0.6}}};
        MixAt(s, RenderTap(flick, rng), t, gain);
        t += rng.Range(0.009, 0.015) * (1 + 0.6 * t); // slows as the halves run out
    }
    MixAt(s, Swish(0.65, 3000, 2000, 0.6, 0.3, rng), 0.02, 0.25); // paper rubbing paper
    MixAt(s, RenderTap(CardTap(kWood, 0.008, 300, 0.8), rng), 0.74, 0.9);
    Finish(s, 0.85, 0.002, 0.04);
    return s;
}

// A coin flicked with the thumb: a bright ring that flutters and swings from
// side to side as the coin spins, cut off when it is caught.
Effect CoinToss(Rng rng)
{
    const std::vector<Mode> coin{{2480, 0.30, 0.5}, {3960, 0.22, 0.35}, {5810, 0.15, 0.25}, {7300, 0.10, 0.12}};
    const double length = 0.72;
    const double catchAt = 0.56;
    Effect e{122, 8, {Samples(Frames(length)), Samples(Frames(length))}};
    double spin = 0;
    std::vector<double> phases(coin.size());
    for (std::size_t i = 0; i < Frames(catchAt + 0.02); ++i) {
        const double t = static_cast<double>(i) / kRate;
        spin += 2 * kPi * (11.0 - 5.0 * t) / kRate; // slows down as it flies
        const double doppler = 1 + 0.002 * std::sin(2 * spin);
        double s = 0;
        for (std::size_t k = 0; k < coin.size(); ++k) {
            phases[k] += 2 * kPi * coin[k].hz * doppler / kRate;
            s += coin[k].gain * std::sin(phases[k]) * Strike(t, 0.0008, coin[k].decay);
        }
        const double flutter = 0.35 + 0.65 * std::abs(std::cos(spin));
        const double damped = std::clamp((catchAt + 0.02 - t) / 0.02, 0.0, 1.0);
        const double pan = kPi / 4 + 0.35 * std::sin(spin); // constant power, swinging
        e.channels[0][i] = static_cast<float>(s * flutter * damped * std::cos(pan) * std::sqrt(2.0));
        e.channels[1][i] = static_cast<float>(s * flutter * damped * std::sin(pan) * std::sqrt(2.0));
    }
    const Samples thumb = RenderTap({0.002, 2000, 9000, 0.5, {{1200, 0.005, 0.5}}}, rng);
    const Samples palm = RenderTap({0.008, 100, 900, 1.0, {{190, 0.02, 0.6}}}, rng);
    for (Samples& c : e.channels) {
        MixAt(c, thumb, 0.0, 0.5);
        MixAt(c, palm, catchAt, 0.9);
        Finish(c, length, 0.0005, 0.04);
    }
    Normalize(e.channels, -3);
    return e;
}

// A soft chime: two detuned partials beating slowly over a clean octave.
Samples Chime()
{
    Samples s = Bell(NoteHz(86), 0.6, {{1, 0.22, 1.0}, {1.003, 0.22, 0.5}, {2, 0.08, 0.2}, {3.01, 0.03, 0.06}});
    MixAt(s, Bell(NoteHz(79), 0.55, {{1, 0.2, 0.6}, {2, 0.07, 0.12}}), 0.0);
    Finish(s, 0.6, 0.004, 0.1);
    return s;
}

} // namespace

std::vector<Effect> MakeEffects()
{
    // Each effect draws its noise from a seed of its own, so changing one
    // leaves the others as they were. Tones peak lower than the card sounds:
    // at the same peak a held tone sounds far louder than a tap.
    return {
        Mono(106, MenuSlide(Rng(106)), -6),
        Mono(107, MenuClick(Rng(107)), -6),
        Mono(108, DingDong(), -8),
        Mono(109, Refused(), -9),
        Mono(110, Blip(), -7),
        Mono(111, Dealt(kMetal, 0.3, Rng(111)), -3),
        Mono(112, Laid(kMetal, 0.35, Rng(112)), -3),
        Mono(113, Capture(kMetal, 0.45, Rng(113)), -3),
        Mono(115, Played(kMetal, 0.38, Rng(115)), -3),
        Mono(117, Laid(kWood, 0.22, Rng(117)), -3),
        Mono(118, Capture(kWood, 0.42, Rng(118)), -3),
        Mono(119, Dealt(kWood, 0.14, Rng(119)), -3),
        Mono(120, Played(kWood, 0.22, Rng(120)), -3, 8),
        Mono(121, Shuffle(Rng(121)), -3),
        CoinToss(Rng(122)),
        Mono(124, Chime(), -8, 8),
    };
}

} // namespace soundgen
