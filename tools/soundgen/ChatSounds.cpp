/*
 * Builds five short clips by filling a buffer one sample at a time, with time taken as the index
 * over kRate, and shaping noise or sine waves with an envelope. Finish then sets each clip's exact
 * length and fades its ends. MakeChatSounds gathers the clips and brings them to a common peak, so
 * levels inside a clip matter only relative to each other.
 */
#include "ChatSounds.h"

#include <cmath>

namespace soundgen {

namespace {

// A hand on a cheek: a sharp crack of bright noise over a short fleshy thump.
Samples Slap()
{
    Rng rng(0x51A9);
    Samples out(Frames(0.35));
    Biquad crackHigh = Biquad::HighPass(900);
    Biquad crackLow = Biquad::LowPass(6500);
    Biquad body = Biquad::BandPass(220, 1.2);
    // The filters remember earlier samples, so each must run exactly once per sample, in order.
    // One noise value feeds both the crack and the thump.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float noise = static_cast<float>(rng.Noise());
        const double crack = crackLow(crackHigh(noise)) * Strike(t, 0.0004, 0.018);
        const double thump = 3.0 * body(noise) * Strike(t, 0.002, 0.045);
        out[i] = static_cast<float>(crack + thump);
    }
    // The reverb stretches 0.35 s to 0.5 s; Finish then cuts to 0.45 s and its fade hides the cut.
    out = Reverb(out, 0.12, 0.15);
    Finish(out, 0.45, 0.0005, 0.05);
    return out;
}

// A small bell: a few inharmonic partials ringing down.
Samples Ding()
{
    Samples out(Frames(1.2));
    // Each row holds a multiple of the base pitch, a gain and a decay time in seconds.
    const double partials[][3] = {{1.0, 1.0, 0.60}, {2.76, 0.5, 0.35}, {5.40, 0.25, 0.20}, {8.93, 0.12, 0.10}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0;
        for (const auto& p : partials)
            s += p[1] * std::sin(2 * kPi * NoteHz(84) * p[0] * t) * Strike(t, 0.002, p[2]);
        out[i] = static_cast<float>(s);
    }
    Finish(out, 1.2, 0.001, 0.2);
    return out;
}

// A spring: a tone whose pitch wobbles down as it dies.
Samples Boing()
{
    Samples out(Frames(0.8));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 180 + 140 * std::exp(-t * 3.0) * (1 + 0.35 * std::sin(2 * kPi * 14 * t));
        // Because the pitch changes, phase is summed step by step; sin(2 * kPi * hz * t) would
        // bend the pitch wrongly. It starts at 320 Hz and settles towards 180.
        phase += 2 * kPi * hz / kRate;
        out[i] = static_cast<float>((std::sin(phase) + 0.3 * std::sin(3 * phase)) * Strike(t, 0.004, 0.25));
    }
    Finish(out, 0.8, 0.002, 0.1);
    return out;
}

// A rising call of three notes on a bright reed.
Samples Fanfare()
{
    Samples out;
    const int notes[] = {67, 72, 76, 79};
    const double starts[] = {0.0, 0.14, 0.28, 0.42};
    const double lengths[] = {0.13, 0.13, 0.13, 0.55};
    for (int n = 0; n < 4; ++n) {
        Samples note(Frames(lengths[n]));
        const double hz = NoteHz(notes[n]);
        for (std::size_t i = 0; i < note.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            double s = 0;
            for (int h = 1; h <= 6; ++h)
                s += std::sin(2 * kPi * hz * h * t) / h;
            note[i] = static_cast<float>(s * Strike(t, 0.01, lengths[n]));
        }
        // A note is still at about 40% of its level when it ends, so it needs its own fade before
        // mixing.
        Finish(note, lengths[n], 0.005, 0.03);
        MixAt(out, note, starts[n]);
    }
    out = Reverb(out, 0.2, 0.3);
    Finish(out, 1.2, 0.001, 0.2);
    return out;
}

// A slide whistle going up and coming down again.
Samples Whistle()
{
    Samples out(Frames(0.9));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        const double hz = 700 + 900 * std::sin(kPi * x);
        phase += 2 * kPi * hz / kRate;
        out[i] = static_cast<float>(std::sin(phase) * Hump(x, 0.5));
    }
    Finish(out, 0.9, 0.02, 0.08);
    return out;
}

} // namespace

std::vector<ChatSound> MakeChatSounds()
{
    std::vector<ChatSound> sounds = {
        {"slap.wav", Slap()}, {"Ding.wav", Ding()}, {"Boing.wav", Boing()},
        {"Fanfare.wav", Fanfare()}, {"Whistle.wav", Whistle()},
    };
    for (ChatSound& s : sounds) {
        // Normalize works on a list of channels, and this one holds a copy, so the result must be
        // copied back.
        std::vector<Samples> channels = {s.samples};
        Normalize(channels, -3.0);
        s.samples = channels[0];
    }
    return sounds;
}

} // namespace soundgen
