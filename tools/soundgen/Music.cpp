#include "Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

namespace {

// A two-operator FM voice. Its brightness (the modulation index) follows the
// loudness, as a blown or struck instrument's does.
struct Voice {
    double ratio;     // modulator frequency : carrier frequency
    double index;     // modulation index at rest
    double indexEnv;  // extra index at full loudness
    double attack;    // seconds
    double decay;     // time constant towards the sustain level
    double sustain;   // 0 for struck instruments
    double release;   // seconds after the note's length
    double vibrato;   // relative depth, fading in
};

const Voice kTrumpet{1.0, 0.3, 2.2, 0.035, 0.15, 0.75, 0.07, 0.004};
const Voice kHorn{1.0, 0.2, 1.3, 0.012, 0.10, 0.5, 0.06, 0.0};
const Voice kTuba{1.0, 0.4, 1.3, 0.02, 0.20, 0.6, 0.06, 0.0};
const Voice kGlockenspiel{4.0, 0.0, 1.0, 0.002, 0.28, 0.0, 0.05, 0.0};
const Voice kEPiano{1.0, 0.1, 1.2, 0.006, 0.45, 0.15, 0.25, 0.0};

double Level(const Voice& v, double t, double length)
{
    auto held = [&v](double u) {
        return u < v.attack ? u / v.attack : v.sustain + (1 - v.sustain) * std::exp(-(u - v.attack) / v.decay);
    };
    if (t < length)
        return held(t);
    const double x = (t - length) / v.release;
    return x >= 1 ? 0 : held(length) * (1 - x) * (1 - x);
}

// One note held for `length` seconds, followed by its release.
Samples Play(const Voice& v, int note, double length)
{
    const double hz = NoteHz(note);
    Samples out(Frames(length + v.release));
    double carrier = 0, modulator = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double level = Level(v, t, length);
        const double bend = 1 + v.vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
        carrier += 2 * kPi * hz * bend / kRate;
        modulator += 2 * kPi * hz * bend * v.ratio / kRate;
        out[i] = static_cast<float>(level * std::sin(carrier + (v.index + v.indexEnv * level) * std::sin(modulator)));
    }
    return out;
}

// Drums from noise and falling sines; the noise seed is fixed per drum.
Samples Snare(Rng& rng, double gain)
{
    Samples out(Frames(0.25));
    Biquad high = Biquad::HighPass(1500);
    Biquad low = Biquad::LowPass(7000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rattle = low(high(static_cast<float>(rng.Noise()))) * Strike(t, 0.001, 0.045);
        const double skin = 0.6 * std::sin(2 * kPi * 190 * t) * Strike(t, 0.001, 0.025);
        out[i] = static_cast<float>(gain * (rattle + skin));
    }
    return out;
}

Samples BassDrum()
{
    Samples out(Frames(0.4));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (50 + 60 * std::exp(-t / 0.03)) / kRate;
        out[i] = static_cast<float>(std::sin(phase) * Strike(t, 0.002, 0.12));
    }
    return out;
}

Samples Cymbal(Rng& rng)
{
    Samples out(Frames(1.6));
    Biquad high = Biquad::HighPass(4500);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(high(static_cast<float>(rng.Noise())) * Strike(t, 0.002, 0.4));
    }
    return out;
}

// A cue's last step: a little room, the level set, the tail faded.
Samples Master(const Samples& dry, double wet, double seconds)
{
    std::vector<Samples> mix{Reverb(dry, wet, 1.0)};
    Finish(mix[0], seconds, 0.002, 0.25);
    Normalize(mix, -3);
    return mix[0];
}

struct Note {
    double at;     // in beats or seconds, as the caller counts
    int pitch;
    double length;
};

} // namespace

Samples LastRoundCue()
{
    // "Ta-ta-ta TAAA ta TAAAA" over a held chord, a timpani under the last note.
    const double t = 0.11;
    const std::vector<Note> lead{{0, 67, 0.08}, {t, 67, 0.08}, {2 * t, 67, 0.08}, {3 * t, 72, 0.3},
                                 {3 * t + 0.34, 67, 0.12}, {3 * t + 0.5, 76, 0.65}};
    const std::vector<Note> second{{3 * t, 64, 0.3}, {3 * t + 0.34, 64, 0.12}, {3 * t + 0.5, 72, 0.65}};
    Samples s;
    for (const Note& n : lead)
        MixAt(s, Play(kTrumpet, n.pitch, n.length), n.at, 0.6);
    for (const Note& n : second)
        MixAt(s, Play(kHorn, n.pitch, n.length), n.at, 0.35);
    for (int note : {48, 55})
        MixAt(s, Play(kTuba, note, 0.6), 3 * t + 0.5, 0.3);
    MixAt(s, BassDrum(), 3 * t + 0.5, 0.5);
    return Master(s, 0.25, 1.6);
}

Samples WinJingle()
{
    const double step = 0.12;
    // Up the C major chord and bounce, over to F, up G7, home to a held C.
    const std::vector<Note> tune{{0, 72, 1}, {1, 76, 1}, {2, 79, 1}, {3, 76, 1}, {4, 79, 1}, {5, 84, 2},
                                 {7, 81, 1}, {8, 77, 1}, {9, 81, 1}, {10, 84, 2}, {12, 83, 1},
                                 {13, 86, 1}, {14, 89, 1}, {15, 86, 1}, {16, 84, 6}};
    const std::vector<Note> bass{{0, 48, 2}, {4, 43, 2}, {7, 41, 2}, {10, 45, 2},
                                 {12, 43, 2}, {14, 38, 2}, {16, 36, 6}};
    Samples s;
    for (const Note& n : tune) {
        MixAt(s, Play(kGlockenspiel, n.pitch, n.length * step), n.at * step, 0.5);
        MixAt(s, Play(kTrumpet, n.pitch - 12, n.length * step * 0.8), n.at * step, 0.25);
    }
    for (const Note& n : bass)
        MixAt(s, Play(kTuba, n.pitch, n.length * step * 0.7), n.at * step, 0.4);
    for (int note : {60, 64, 67, 72}) // the "ta-da"
        MixAt(s, Play(kHorn, note, 0.5), 16 * step, 0.22);
    const int sparkle[] = {84, 88, 91, 96, 91, 96};
    for (int i = 0; i < 6; ++i) // over the final chord
        MixAt(s, Play(kGlockenspiel, sparkle[i], 0.2), (16.5 + 0.5 * i) * step, 0.15 * (1 - i / 7.0));
    MixAt(s, BassDrum(), 16 * step, 0.4);
    return Master(s, 0.2, 2.8);
}

Samples EndRoundCadence()
{
    // IV, V7, I with the top voice C - B - C, each chord rolled a little.
    struct Chord {
        double at, length;
        std::vector<int> notes;
    };
    const std::vector<Chord> chords{{0.0, 0.45, {41, 65, 69, 72}},
                                    {0.5, 0.45, {43, 65, 67, 71}},
                                    {1.0, 0.8, {36, 48, 64, 67, 72}}};
    Samples s;
    for (const Chord& c : chords)
        for (std::size_t i = 0; i < c.notes.size(); ++i)
            MixAt(s, Play(kEPiano, c.notes[i], c.length), c.at + 0.018 * static_cast<double>(i), 0.3);
    return Master(s, 0.3, 1.9);
}

Samples March()
{
    const double beat = 60.0 / 124; // 4/4 at 124 beats a minute
    const double bar = 4 * beat;

    // A bar's harmony: the oom (bass root on 1, its fifth below on 3) and the
    // pah (a short chord on 2 and 4).
    struct Harmony {
        int root, fifth;
        std::vector<int> chord;
    };
    const Harmony C{48, 43, {64, 67, 72}}, F{41, 36, {65, 69, 72}}, G{43, 38, {62, 67, 71}},
        G7{43, 38, {65, 71, 74}}, D7{50, 45, {66, 69, 72}};
    // One bar of oom-pah to start, then three four-bar phrases: A ends open,
    // B wanders off to D7, A comes back and closes.
    const std::vector<const Harmony*> bars{&C, &C, &C, &G7, &G, &F, &C, &D7, &G7, &C, &C, &G7, &C};
    // The tune, in beats from the first phrase; 0 is a rest.
    const std::vector<std::pair<int, double>> tune{
        {72, 1}, {76, 0.75}, {74, 0.25}, {72, 1}, {67, 1},          // A
        {76, 0.75}, {77, 0.25}, {79, 1}, {76, 1}, {72, 1},
        {74, 0.75}, {76, 0.25}, {77, 1}, {74, 1}, {71, 1},
        {67, 1}, {69, 0.5}, {71, 0.5}, {74, 2},
        {81, 1.5}, {79, 0.5}, {77, 1}, {72, 1},                     // B
        {79, 1.5}, {77, 0.5}, {76, 1}, {72, 1},
        {78, 0.75}, {78, 0.25}, {81, 1}, {78, 1}, {74, 1},
        {79, 1}, {74, 0.5}, {76, 0.5}, {77, 1}, {74, 1},
        {72, 1}, {76, 0.75}, {74, 0.25}, {72, 1}, {67, 1},          // A again
        {76, 0.75}, {77, 0.25}, {79, 1}, {76, 1}, {72, 1},
        {74, 0.75}, {76, 0.25}, {77, 1}, {71, 1}, {74, 1},
        {72, 1}, {67, 1}, {72, 1}, {0, 1}};

    Rng rng(2024);
    Samples s;
    const Samples kick = BassDrum();
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Harmony& h = *bars[b];
        const double t0 = static_cast<double>(b) * bar;
        const bool last = b + 1 == bars.size();
        MixAt(s, Play(kTuba, h.root, 0.35 * beat), t0, 0.55);
        MixAt(s, Play(kTuba, last ? h.root : h.fifth, 0.35 * beat), t0 + 2 * beat, 0.55);
        for (double pah : {1.0, 3.0})
            if (!last || pah < 2)
                for (int n : h.chord)
                    MixAt(s, Play(kHorn, n, 0.3 * beat), t0 + pah * beat, 0.16);
        MixAt(s, kick, t0, 0.5);
        MixAt(s, kick, t0 + 2 * beat, last ? 0.5 : 0.35);
        // Snare: the backbeat, with a pick-up into the next bar; a roll
        // where a phrase ends.
        const bool roll = b == 4 || b == 8;
        if (roll) {
            for (int i = 4; i < 16; ++i)
                MixAt(s, Snare(rng, 0.12 + 0.3 * i / 16.0), t0 + i * beat / 4);
        } else if (!last) {
            for (auto [at, gain] : {std::pair{1.0, 0.45}, {2.5, 0.18}, {3.0, 0.45}, {3.5, 0.18}, {3.75, 0.25}})
                MixAt(s, Snare(rng, gain), t0 + at * beat);
        } else {
            MixAt(s, Snare(rng, 0.45), t0 + 2 * beat);
        }
    }
    // Crashes where the tune starts and where it ends.
    MixAt(s, Cymbal(rng), bar, 0.18);
    MixAt(s, Cymbal(rng), 12 * bar + 2 * beat, 0.22);

    double at = bar;
    for (auto [pitch, beats] : tune) {
        if (pitch != 0) {
            MixAt(s, Play(kTrumpet, pitch, beats * beat * (beats < 0.5 ? 0.9 : 0.8)), at, 0.5);
            MixAt(s, Play(kHorn, pitch - 12, beats * beat * 0.7), at, 0.15); // doubled an octave down
        }
        at += beats * beat;
    }
    return Master(s, 0.18, 13 * bar + 1.0);
}

} // namespace soundgen
