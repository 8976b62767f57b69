#pragma once
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

/// A mono float signal. Loops render circularly: whatever runs past the end comes back in at the
/// start, so the seam of a loop carries the same sound as the rest of it.
class Signal {
  public:
    Signal(double seconds, bool circular);
    int size() const { return int(samples.size()); }
    double seconds() const { return double(samples.size()) / kRate; }
    /// Adds value at sample index i (wrapped when circular, dropped past the ends otherwise).
    void Add(long i, double value);
    double Peak() const;
    /// Scales the whole signal so that its peak sits at the given level in dBFS.
    void NormalizeTo(double dbfs);
    /// Fades the last milliseconds to silence (one-shots end on zero).
    void FadeOutTail(double ms);
    /// Removes any constant offset.
    void RemoveDc();
    std::vector<double> samples;
    bool circular;
};

/// Deterministic white noise in -1..1, so every build writes the same files.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double Next();

  private:
    uint32_t state;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi);

/// Adds a plucked string tone: harmonics that fade faster the higher they are, a soft attack.
void AddPluck(Signal& s, double start, double hz, double seconds, double gain, double brightness);
/// Adds a bell-like tone with gently inharmonic partials.
void AddBell(Signal& s, double start, double hz, double seconds, double gain);
/// Adds a soft pad note: detuned triangle-ish voices under a slow swell and release.
void AddPad(Signal& s, double start, double hz, double seconds, double gain, double attack, double release);
/// Adds a damped sine (a resonance struck once).
void AddDamped(Signal& s, double start, double hz, double decaySeconds, double gain);

}  // namespace soundgen
