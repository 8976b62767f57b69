/*
 * Synthesises sound by adding voices into a shared sample buffer. Each Add function turns its
 * start and length into sample counts, computes an envelope times a sum of sines, and mixes the
 * result in through Signal::Add, which alone decides whether a position wraps or is dropped.
 * Voices therefore overlap freely and may exceed full scale while mixing. Levels are put right
 * afterwards by the methods that work on the whole buffer, with NormalizeTo last, since the other
 * steps change the peak.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

Signal::Signal(double seconds, bool circular)
    : samples(size_t(std::lround(seconds * kRate)), 0.0), circular(circular) {}

void Signal::Add(long i, double value) {
    const long n = long(samples.size());
    if (circular) {
        // The remainder keeps the sign of i in C++, so a negative index needs n added: -1 becomes
        // n - 1. In an 8 s loop of 352800 samples, index 352805 lands on 5.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    samples[size_t(i)] += value;
}

double Signal::Peak() const {
    double p = 0;
    for (double v : samples) p = std::max(p, std::abs(v));
    return p;
}

void Signal::NormalizeTo(double dbfs) {
    const double peak = Peak();
    // Silence has no peak to scale by and is left as it is.
    if (peak <= 0) return;
    // Decibels to amplitude: -6 dBFS gives a peak of about 0.501.
    const double scale = std::pow(10.0, dbfs / 20.0) / peak;
    for (double& v : samples) v *= scale;
}

void Signal::FadeOutTail(double ms) {
    // A fade longer than the signal is cut to its whole length.
    const long n = std::min(long(samples.size()), long(ms * kRate / 1000.0));
    for (long k = 0; k < n; ++k) {
        const double g = double(k) / double(n);  // 0 at the last sample
        samples[samples.size() - 1 - size_t(k)] *= g * g;
    }
}

void Signal::RemoveDc() {
    if (samples.empty()) return;
    double mean = 0;
    for (double v : samples) mean += v;
    mean /= double(samples.size());
    for (double& v : samples) v -= mean;
}

double Noise::Next() {
    // xorshift32: tiny, deterministic, good enough for audio noise
    state ^= state << 13;
    // The state is unsigned, so this shift brings in zeros. The three steps never turn a nonzero
    // state into zero, where the generator would stick; the constructor rules out a zero seed.
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
}

double NoteHz(int midi) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void AddPluck(Signal& s, double start, double hz, double seconds, double gain, double brightness) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(seconds * kRate);
    const double attack = 0.004;
    for (long k = 0; k < count; ++k) {
        const double t = double(k) / kRate;
        double v = 0;
        for (int h = 1; h <= 8; ++h) {
            const double f = hz * h;
            // Harmonics above 19845 Hz are left out, as they would come near or pass half the
            // sample rate and fold back as false tones. At 4000 Hz the fifth, 20000 Hz, ends the
            // loop.
            if (f > kRate * 0.45) break;
            // Higher brightness flattens the fall-off: the second harmonic starts at about 0.33
            // for 0 and at 0.41 for 0.3.
            const double amp = std::pow(double(h), -1.6 + brightness) * std::exp(-t * (2.2 + 2.4 * (h - 1)));
            v += amp * std::sin(2 * kPi * f * t);
        }
        // A 4 ms rise and a 20 ms fall at the end keep both edges from clicking.
        const double env = std::min(1.0, t / attack) * std::min(1.0, double(count - k) / (0.02 * kRate));
        s.Add(first + k, gain * env * v);
    }
}

void AddBell(Signal& s, double start, double hz, double seconds, double gain) {
    static const double ratios[] = {1.0, 2.0, 3.01, 4.2};
    static const double amps[] = {1.0, 0.35, 0.12, 0.05};
    static const double decays[] = {2.5, 4.0, 6.5, 9.0};
    const long first = std::lround(start * kRate);
    const long count = std::lround(seconds * kRate);
    for (long k = 0; k < count; ++k) {
        const double t = double(k) / kRate;
        double v = 0;
        for (int p = 0; p < 4; ++p)
            v += amps[p] * std::exp(-t * decays[p]) * std::sin(2 * kPi * hz * ratios[p] * t);
        const double env = std::min(1.0, t / 0.006) * std::min(1.0, double(count - k) / (0.03 * kRate));
        s.Add(first + k, gain * env * v);
    }
}

void AddPad(Signal& s, double start, double hz, double seconds, double gain, double attack, double release) {
    const long first = std::lround(start * kRate);
    // The release comes on top of the given length: a 4 s note with a 1.2 s release sounds for 5.2
    // s and overlaps the next chord.
    const long count = std::lround((seconds + release) * kRate);
    static const double detune[] = {-0.004, 0.0, 0.005};
    for (long k = 0; k < count; ++k) {
        const double t = double(k) / kRate;
        double v = 0;
        for (double d : detune) {
            const double ph = 2 * kPi * hz * (1 + d) * t;
            // fundamental plus a quiet third harmonic: a rounded, triangle-like colour
            v += std::sin(ph) + 0.08 * std::sin(3 * ph);
        }
        // Raised-cosine ramps join the level 1 smoothly. The attack must not outlast seconds, or
        // the level would jump when the release begins.
        double env;
        if (t < attack)
            env = 0.5 - 0.5 * std::cos(kPi * t / attack);
        else if (t < seconds)
            env = 1.0;
        else
            env = 0.5 + 0.5 * std::cos(kPi * (t - seconds) / release);
        s.Add(first + k, gain * env * v / 3.0);
    }
}

void AddDamped(Signal& s, double start, double hz, double decaySeconds, double gain) {
    const long first = std::lround(start * kRate);
    // After seven time constants the level is about 0.0009, so the tone can stop without a
    // release.
    const long count = std::lround(decaySeconds * 7 * kRate);
    for (long k = 0; k < count; ++k) {
        const double t = double(k) / kRate;
        const double env = std::min(1.0, t / 0.0005) * std::exp(-t / decaySeconds);
        s.Add(first + k, gain * env * std::sin(2 * kPi * hz * t));
    }
}

}  // namespace soundgen
