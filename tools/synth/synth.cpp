// Oscillators, envelopes, filters, mixing and WAV input/output of the sound generator.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Decay falls in a straight line from 1 to the sustain level, which then holds for as long as the
// caller asks. With the default Adsr, t = 0.03 is halfway through the decay and gives 0.85.
double EnvelopeLevelBeforeRelease(const Adsr& e, double t) {
    if (t < e.attack) return e.attack > 0.0 ? t / e.attack : 1.0;
    t -= e.attack;
    if (t < e.decay) return 1.0 - (1.0 - e.sustain) * (t / e.decay);
    return e.sustain;
}

double EnvelopeLevel(const Adsr& e, double t, double seconds) {
    const double held = std::max(0.0, seconds - e.release);
    if (t < held) return EnvelopeLevelBeforeRelease(e, t);
    // The release starts from the level reached at this moment, so a note cut off during its
    // attack or decay fades without a jump. With the default Adsr and a 0.2 s tone, held is 0.15
    // and start 0.7; at t = 0.175, k is 0.5 and the level 0.35.
    const double start = EnvelopeLevelBeforeRelease(e, held);
    if (e.release <= 0.0) return 0.0;
    const double k = (t - held) / e.release;
    return k >= 1.0 ? 0.0 : start * (1.0 - k);
}

// Expects phase in cycles, 0 up to 1, not radians; callers must wrap it, since all shapes but the
// sine leave their range outside that span.
double Oscillate(Wave w, double phase, double pulseWidth) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Square: return phase < pulseWidth ? 1.0 : -1.0;
        case Wave::Saw: return 2.0 * phase - 1.0;
        // Tone draws noise from its own generator, because noise depends on state rather than
        // phase.
        case Wave::Noise: return 0.0;
    }
    return 0.0;
}

// Share of the distance to the input that the filter covers per sample: about 0.13 for 1000 Hz,
// nearing 1 as the cutoff rises.
double OnePoleCoefficient(double cutoff) {
    return 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
}

void WriteLe(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xffu));
}

std::uint32_t ReadLe(const std::vector<char>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // The unsigned char cast keeps bytes from 0x80 up from sign-extending and setting all the
    // higher bits of v.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]))
             << (8 * i);
    return v;
}

}  // namespace

// The shifts never turn a nonzero state into zero, and the constructor replaces a zero seed, so
// the sequence cannot get stuck.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<double>(state_) / 2147483647.5 - 1.0);
}

std::size_t SecondsToSamples(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSampleRate)));
}

double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Samples Tone(const ToneSettings& tone) {
    const std::size_t n = SecondsToSamples(tone.seconds);
    Samples out(n);
    Noise noise(tone.seed);
    const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
    // Phases count cycles. The second oscillator starts a quarter cycle ahead, so the detuned pair
    // does not begin in step.
    double phase = 0.0, phase2 = 0.25, modPhase = 0.0;
    double low = 0.0, highLow = 0.0;
    // A coefficient of 1 makes low equal the input, which turns the low-pass off without a branch
    // in the loop.
    const double lowA = tone.lowpass > 0.0 ? OnePoleCoefficient(tone.lowpass) : 1.0;
    const double highA = tone.highpass > 0.0 ? OnePoleCoefficient(tone.highpass) : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = tone.seconds > 0.0 ? t / tone.seconds : 0.0;
        double f = tone.freq;
        // Interpolates by ratio, so equal times give equal musical intervals: 400 to 100 Hz with
        // curve 1 passes 200 Hz at the midpoint. Both ends must be positive for the ratio to work.
        if (tone.freqEnd > 0.0 && tone.freq > 0.0)
            f = tone.freq * std::pow(tone.freqEnd / tone.freq, std::pow(u, tone.sweepCurve));
        if (tone.vibratoDepth != 0.0)
            f *= std::pow(2.0, tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);

        double v = 0.0;
        if (tone.wave == Wave::Noise) {
            v = noise.Next();
        } else if (tone.wave == Wave::Sine && tone.fmRatio > 0.0) {
            const double index =
                tone.fmDecay > 0.0 ? tone.fmIndex * std::exp(-t / tone.fmDecay) : tone.fmIndex;
            v = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
            // The modulator follows f after sweep and vibrato, so the timbre keeps its character
            // as the pitch moves.
            modPhase += f * tone.fmRatio / kSampleRate;
            modPhase -= std::floor(modPhase);
        } else {
            v = Oscillate(tone.wave, phase, tone.pulseWidth);
            // Detune applies only in this branch; noise and FM tones ignore it.
            if (tone.detuneCents != 0.0) {
                v = 0.5 * (v + Oscillate(tone.wave, phase2, tone.pulseWidth));
                phase2 += f * detune / kSampleRate;
                phase2 -= std::floor(phase2);
            }
        }
        // Adding up small steps, instead of computing phase from t * f, keeps the wave continuous
        // while f changes.
        phase += f / kSampleRate;
        phase -= std::floor(phase);

        low += lowA * (v - low);
        v = low;
        if (tone.highpass > 0.0) {
            // The high-pass tracks the slow part of the already low-passed signal and subtracts
            // it, leaving the fast part.
            highLow += highA * (v - highLow);
            v -= highLow;
        }
        double level = EnvelopeLevel(tone.env, t, tone.seconds);
        if (tone.ring > 0.0) level *= std::exp(-t / tone.ring);
        out[i] = static_cast<float>(v * tone.gain * level);
    }
    return out;
}

Mix::Mix(double seconds) : buf_(SecondsToSamples(seconds), 0.0f) {}

void Mix::Add(const Samples& s, double atSeconds, double gain) {
    const std::size_t at = SecondsToSamples(atSeconds);
    if (buf_.size() < at + s.size()) buf_.resize(at + s.size(), 0.0f);
    // Overlapping sounds are summed without a limit, so the buffer may go beyond -1..1.
    for (std::size_t i = 0; i < s.size(); ++i) buf_[at + i] += static_cast<float>(s[i] * gain);
}

void FoldIntoLoop(Samples& s, std::size_t loopSamples) {
    if (loopSamples == 0) return;
    if (s.size() < loopSamples) s.resize(loopSamples, 0.0f);
    // Sources lie at or past loopSamples and targets before it, so no folded value is read again.
    // With a loop of 100 and 250 samples, s[0] gains s[100] and s[200].
    for (std::size_t i = loopSamples; i < s.size(); ++i) s[i % loopSamples] += s[i];
    s.resize(loopSamples);
}

void Normalize(Samples& s, double peak) {
    float largest = 0.0f;
    for (float v : s) largest = std::max(largest, std::abs(v));
    // Silence has no peak to scale by; returning here avoids dividing by zero.
    if (largest <= 0.0f) return;
    const float k = static_cast<float>(peak / largest);
    for (float& v : s) v *= k;
}

void FadeEdges(Samples& s, double inSeconds, double outSeconds) {
    // Capping at the buffer length keeps both loops in bounds. On short sounds the fades may
    // overlap, and both factors then apply.
    const std::size_t in = std::min(SecondsToSamples(inSeconds), s.size());
    const std::size_t out = std::min(SecondsToSamples(outSeconds), s.size());
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

bool WriteWav(const std::string& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte preamble: 36 header bytes remain before the samples.
    WriteLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);                  // fmt chunk size
    WriteLe(out, 1, 2);                   // PCM
    WriteLe(out, 1, 2);                   // mono
    WriteLe(out, kSampleRate, 4);
    WriteLe(out, kSampleRate * 2, 4);     // byte rate
    WriteLe(out, 2, 2);                   // block align
    WriteLe(out, 16, 2);                  // bits per sample
    out.write("data", 4);
    WriteLe(out, dataBytes, 4);
    for (float v : s) {
        // Clamping first keeps loud mixes from wrapping around in the 16-bit cast; full scale
        // becomes 32767 or -32767.
        const double clamped = std::clamp(static_cast<double>(v), -1.0, 1.0);
        const auto q = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        WriteLe(out, static_cast<std::uint16_t>(q), 2);
    }
    return static_cast<bool>(out);
}

std::optional<WavInfo> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed offsets below all lie within these 44 bytes, so this check must come before them.
    if (d.size() < 44) return std::nullopt;
    if (std::string(d.data(), 4) != "RIFF" || std::string(d.data() + 8, 8) != "WAVEfmt ")
        return std::nullopt;
    if (ReadLe(d, 20, 2) != 1) return std::nullopt;  // PCM only
    WavInfo info;
    info.channels = static_cast<int>(ReadLe(d, 22, 2));
    info.sampleRate = static_cast<int>(ReadLe(d, 24, 4));
    info.bitsPerSample = static_cast<int>(ReadLe(d, 34, 2));
    // The samples must follow the 16-byte format block directly; a file with another chunk in
    // between is rejected.
    if (std::string(d.data() + 36, 4) != "data") return std::nullopt;
    const std::uint32_t bytes = ReadLe(d, 40, 4);
    if (44 + static_cast<std::size_t>(bytes) > d.size() || bytes % 2 != 0) return std::nullopt;
    if (ReadLe(d, 4, 4) != 36 + bytes) return std::nullopt;
    info.samples.resize(bytes / 2);
    for (std::size_t i = 0; i < info.samples.size(); ++i)
        info.samples[i] = static_cast<std::int16_t>(ReadLe(d, 44 + 2 * i, 2));
    return info;
}

}  // namespace synth
