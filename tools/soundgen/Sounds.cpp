#include "Sounds.h"

#include <cmath>

namespace soundgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

// One-pole filters: cheap, and gentle enough that nothing rings.
struct OnePole {
    double a = 0, y = 0;
    OnePole(double hz) : a(1.0 - std::exp(-2 * kPi * hz / kRate)) {}
    double Low(double x) { return y += a * (x - y); }
    double High(double x) { return x - Low(x); }
};

// A burst of band-limited noise with an exponential decay.
void AddNoiseBurst(Signal& s, Noise& noise, double start, double tau, double gain, double lowCut,
                   double highCut) {
    OnePole hp(lowCut), lp(highCut);
    const long first = std::lround(start * kRate);
    const long count = std::lround(tau * 8 * kRate);
    for (long k = 0; k < count; ++k) {
        const double t = double(k) / kRate;
        const double env = std::min(1.0, t / 0.0004) * std::exp(-t / tau);
        s.Add(first + k, gain * env * lp.Low(hp.High(noise.Next())));
    }
}

// A soft kick: a sine that falls in pitch as it fades.
void AddKick(Signal& s, double start, double gain) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(0.22 * kRate);
    double phase = 0;
    for (long k = 0; k < count; ++k) {
        const double t = double(k) / kRate;
        const double hz = 48 + 80 * std::exp(-t / 0.03);
        phase += 2 * kPi * hz / kRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
        s.Add(first + k, gain * env * std::sin(phase));
    }
}

void LowPassAll(Signal& s, double hz) {
    OnePole lp(hz);
    // Two passes over a loop settle the filter's state, so the seam sees the same history as elsewhere.
    const int passes = s.circular ? 2 : 1;
    std::vector<double> out(s.samples.size());
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < s.samples.size(); ++i) out[i] = lp.Low(s.samples[i]);
    s.samples = out;
}

struct Note {
    double beat;
    int midi;
    double beats;
};

}  // namespace

Signal MakeClick() {
    Signal s(0.05, false);
    Noise noise(11);
    AddDamped(s, 0.0, 2600, 0.004, 0.8);
    AddDamped(s, 0.0, 1300, 0.006, 0.35);
    AddNoiseBurst(s, noise, 0.0, 0.0015, 0.25, 1500, 9000);
    s.FadeOutTail(5);
    s.RemoveDc();
    s.NormalizeTo(-4.0);
    return s;
}

Signal MakePrick() {
    Signal s(0.1, false);
    Noise noise(23);
    AddDamped(s, 0.0, 4200, 0.005, 0.5);
    AddDamped(s, 0.0, 6100, 0.003, 0.25);
    AddDamped(s, 0.0, 230, 0.016, 0.45);
    AddNoiseBurst(s, noise, 0.0, 0.0012, 0.3, 3000, 12000);
    s.FadeOutTail(8);
    s.RemoveDc();
    s.NormalizeTo(-6.0);
    return s;
}

Signal MakeCrack() {
    Signal s(0.9, false);
    Noise noise(37);
    // the first snap, with a short woody body under it
    AddNoiseBurst(s, noise, 0.0, 0.009, 1.0, 700, 7000);
    AddDamped(s, 0.0, 140, 0.04, 0.35);
    AddDamped(s, 0.0, 1850, 0.035, 0.12);
    AddDamped(s, 0.0, 2730, 0.025, 0.09);
    AddDamped(s, 0.0, 3920, 0.02, 0.07);
    // smaller cracks running through the candy, each fainter
    Noise timing(41);
    double at = 0.018, gain = 0.75;
    for (int k = 0; k < 10; ++k) {
        const double tau = 0.003 + 0.003 * (timing.Next() * 0.5 + 0.5);
        const double low = 900 + 900 * (timing.Next() * 0.5 + 0.5);
        AddNoiseBurst(s, noise, at, tau, gain, low, 8000);
        at += 0.02 + 0.035 * (timing.Next() * 0.5 + 0.5);
        gain *= 0.78;
    }
    // crumbs tinkling on the plate
    for (int k = 0; k < 6; ++k) {
        const double when = 0.12 + 0.08 * k + 0.03 * timing.Next();
        const double hz = 3200 + 2200 * (timing.Next() * 0.5 + 0.5);
        AddDamped(s, when, hz, 0.012, 0.08 * std::pow(0.8, k));
    }
    s.FadeOutTail(40);
    s.RemoveDc();
    s.NormalizeTo(-3.0);
    return s;
}

Signal MakeWin() {
    Signal s(1.6, false);
    const int notes[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        const double at = 0.14 * i;
        const double len = i == 2 ? 1.3 : 0.5;
        AddBell(s, at, NoteHz(notes[i]), len, 0.55);
        AddPluck(s, at, NoteHz(notes[i] - 12), len, 0.3, 0.3);
    }
    AddBell(s, 0.28, NoteHz(84), 1.2, 0.18);  // an octave of sparkle on the last note
    s.FadeOutTail(60);
    s.RemoveDc();
    s.NormalizeTo(-3.0);
    return s;
}

Signal MakeLose() {
    Signal s(2.0, false);
    const Note phrase[] = {{0.0, 67, 0.6}, {0.6, 63, 0.6}, {1.2, 60, 0.6}, {1.8, 59, 1.6}};
    const double beat = 0.55;
    for (const Note& n : phrase) {
        AddPluck(s, n.beat * beat, NoteHz(n.midi), n.beats * beat + 0.25, 0.6, -0.2);
        AddPad(s, n.beat * beat, NoteHz(n.midi - 12), n.beats * beat, 0.18, 0.05, 0.2);
    }
    LowPassAll(s, 1600);  // muted: the brightness is taken off the whole phrase
    s.FadeOutTail(120);
    s.RemoveDc();
    s.NormalizeTo(-4.0);
    return s;
}

Signal MakeMusic() {
    constexpr double kBeat = 0.5;  // 120 beats a minute, 8 bars of 4 = 16 s
    Signal s(16.0, true);
    // two bars per chord: Cmaj7, Am7, Fmaj7, G6
    const int chords[4][4] = {{48, 64, 67, 71}, {45, 60, 64, 67}, {41, 57, 60, 64}, {43, 59, 62, 64}};
    for (int c = 0; c < 4; ++c) {
        const double at = c * 8 * kBeat;
        for (int v = 0; v < 4; ++v)
            AddPad(s, at, NoteHz(chords[c][v]), 8 * kBeat, v == 0 ? 0.22 : 0.13, 0.9, 1.2);
        for (int bar = 0; bar < 2; ++bar)
            AddPluck(s, at + bar * 4 * kBeat, NoteHz(chords[c][0]), 3.5 * kBeat, 0.22, -0.4);
    }
    // the melody stays on the major pentatonic and the chord tones, so nothing clashes with the pad
    const Note melody[] = {
        {0, 76, 1},  {1, 79, 1},  {2, 74, 1.5},  {3.5, 72, 0.5},  {4, 76, 2},  {6.5, 67, 0.5},  {7, 72, 1},
        {8, 72, 1},  {9, 76, 1},  {10, 79, 1.5}, {11.5, 76, 0.5}, {12, 74, 2}, {14.5, 72, 0.5}, {15, 69, 1},
        {16, 69, 1}, {17, 72, 1}, {18, 77, 1.5}, {19.5, 76, 0.5}, {20, 72, 2}, {22.5, 69, 0.5}, {23, 72, 1},
        {24, 74, 1}, {25, 79, 1}, {26, 76, 1.5}, {27.5, 74, 0.5}, {28, 71, 2}, {30.5, 74, 0.5}, {31, 67, 1},
    };
    for (const Note& n : melody) {
        const double at = n.beat * kBeat;
        const double len = n.beats * kBeat + 0.6;
        AddPluck(s, at, NoteHz(n.midi), len, 0.32, 0.0);
        AddPluck(s, at + 0.75 * kBeat, NoteHz(n.midi), len, 0.09, -0.3);  // a soft echo
    }
    LowPassAll(s, 6000);
    s.RemoveDc();
    s.NormalizeTo(-6.0);
    return s;
}

Signal MakeDance() {
    constexpr double kBeat = 60.0 / 120.0;  // 4 bars of 4 = 8 s
    Signal s(8.0, true);
    Noise noise(53);
    const int roots[4] = {48, 45, 41, 43};  // C, Am, F, G
    const int chords[4][3] = {{64, 67, 72}, {64, 69, 72}, {65, 69, 72}, {62, 67, 71}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4 * kBeat;
        for (int b = 0; b < 4; ++b) {
            const double beat = at + b * kBeat;
            AddKick(s, beat, 0.55);
            AddNoiseBurst(s, noise, beat + 0.5 * kBeat, 0.012, 0.12, 6000, 14000);  // off-beat hat
            // bouncy octave bass on the eighths
            AddPluck(s, beat, NoteHz(roots[bar] - 12), 0.45 * kBeat, 0.35, -0.3);
            AddPluck(s, beat + 0.5 * kBeat, NoteHz(roots[bar]), 0.45 * kBeat, 0.22, -0.3);
            if (b % 2 == 1)  // chord stabs on 2 and 4
                for (int v = 0; v < 3; ++v) AddPluck(s, beat, NoteHz(chords[bar][v]), 0.4 * kBeat, 0.12, 0.2);
        }
    }
    const Note tune[] = {{0, 79, 0.5},  {0.5, 76, 0.5},  {1, 79, 1},  {2.5, 81, 0.5},  {3, 79, 1},
                         {4, 76, 0.5},  {4.5, 72, 0.5},  {5, 76, 1},  {6.5, 74, 0.5},  {7, 72, 1},
                         {8, 77, 0.5},  {8.5, 76, 0.5},  {9, 77, 1},  {10.5, 79, 0.5}, {11, 81, 1},
                         {12, 79, 0.5}, {12.5, 74, 0.5}, {13, 71, 1}, {14.5, 74, 0.5}, {15, 79, 1}};
    for (const Note& n : tune) AddBell(s, n.beat * kBeat, NoteHz(n.midi), n.beats * kBeat + 0.3, 0.2);
    LowPassAll(s, 9000);
    s.RemoveDc();
    s.NormalizeTo(-4.0);
    return s;
}

}  // namespace soundgen
