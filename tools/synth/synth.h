// Building blocks of the sound generator: oscillators, envelopes, filters, a mixing buffer
// and the 16-bit mono WAV writer/reader. Every sound of the game is made from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack-decay-sustain-release in seconds; sustain is a level 0..1. The note is held for
// the tone's length minus the release, so the release always fits inside the tone.
struct Adsr {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
};

struct ToneSettings {
    Wave wave = Wave::Sine;
    // start and end frequency in Hz; end 0 keeps the pitch constant
    double freq = 440.0;
    double freqEnd = 0.0;
    // > 1 bends the sweep towards the end, < 1 towards the start, 1 is linear in log-pitch
    double sweepCurve = 1.0;
    double seconds = 0.2;
    Adsr env{};
    double gain = 0.5;
    // > 0: an exponential fade with this time constant in seconds on top of the envelope
    double ring = 0.0;
    // frequency modulation: modulator at freq * fmRatio, peak deviation fmIndex * modulator freq;
    // the index decays with fmDecay seconds (0 keeps it constant) — bells and coins
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    double fmDecay = 0.0;
    // vibrato depth in semitones and rate in Hz
    double vibratoDepth = 0.0;
    double vibratoRate = 5.0;
    // one-pole low-pass cutoff in Hz (0 = off) and high-pass cutoff in Hz (0 = off)
    double lowpass = 0.0;
    double highpass = 0.0;
    // pulse width of Square, 0..1
    double pulseWidth = 0.5;
    // a second oscillator detuned by this many cents, mixed equally (0 = off)
    double detuneCents = 0.0;
    // seed of the noise generator, so every build writes identical files
    std::uint32_t seed = 1;
};

using Samples = std::vector<float>;

// Renders one tone from its tone.
Samples Tone(const ToneSettings& tone);

// Deterministic white noise source (xorshift32), values in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next();

private:
    std::uint32_t state_;
};

// A growing mix buffer; sounds are added at a time offset in seconds.
class Mix {
public:
    explicit Mix(double seconds = 0.0);
    void Add(const Samples& s, double atSeconds, double gain = 1.0);
    std::size_t Length() const { return buf_.size(); }
    Samples& Data() { return buf_; }
    const Samples& Data() const { return buf_; }

private:
    Samples buf_;
};

// Folds everything past loopSamples back onto the start and cuts there, so tails that ring
// over the loop point sound at the start of the next pass: the sound loops without a seam.
void FoldIntoLoop(Samples& s, std::size_t loopSamples);

// Scales so the largest magnitude equals peak (0..1); silence stays silence.
void Normalize(Samples& s, double peak);

// Short linear fades at the ends (in seconds) against clicks of one-shot sounds.
void FadeEdges(Samples& s, double inSeconds, double outSeconds);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Note(double midi);

std::size_t SecondsToSamples(double seconds);

// Writes 16-bit PCM mono at kSampleRate. Returns false on an I/O error.
bool WriteWav(const std::string& path, const Samples& s);

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Reads back a canonical PCM WAV (as WriteWav writes it); nullopt if the file is not one.
std::optional<WavInfo> ReadWav(const std::string& path);

}  // namespace synth
