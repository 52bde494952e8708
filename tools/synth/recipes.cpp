// Recipes of every sound of the game: short effects built from tones, and three looping
// music beds written as note lists on a beat grid.
#include "recipes.h"

#include <array>
#include <cmath>

namespace synth {

namespace {

// ---------------------------------------------------------------------------------------
// Instruments
// ---------------------------------------------------------------------------------------

// Metallic bell: a sine phase-modulated at an inharmonic ratio, the brightness dying away.
Samples Bell(double f, double seconds, double gain = 0.5, double ratio = 3.5, double index = 2.2) {
    // The modulation decay (0.2 of the length) is shorter than the ring (0.3), so the tone turns
    // purer while it is still sounding. Both scale with the length: a 0.25 s bell gets 0.05 and
    // 0.075. As in every Tone call here, the named fields must stay in the order their struct
    // declares them, or the initializer does not compile.
    return Tone({.freq = f,
                 .seconds = seconds,
                 .env = {.attack = 0.002, .decay = 0.0, .sustain = 1.0, .release = 0.04},
                 .gain = gain,
                 .ring = seconds * 0.3,
                 .fmRatio = ratio,
                 .fmIndex = index,
                 .fmDecay = seconds * 0.2});
}

// Plucked note: a soft square through a low-pass, quickly fading.
Samples Pluck(double f, double seconds, double gain = 0.4, double bright = 6.0) {
    // The cutoff follows the pitch, so high and low notes keep the same colour: with the default
    // 6, a 440 Hz note is cut at 2640 Hz. Callers lower `bright` to 2.5 or 3 for accompaniment
    // that should stay behind a tune.
    return Tone({.wave = Wave::Square,
                 .freq = f,
                 .seconds = seconds,
                 .env = {.attack = 0.003, .decay = 0.0, .sustain = 1.0, .release = 0.03},
                 .gain = gain,
                 .ring = seconds * 0.35,
                 .lowpass = f * bright,
                 .pulseWidth = 0.3});
}

// Warm sustained chord voice: two detuned saws, darkened.
Samples Pad(double f, double seconds, double gain = 0.15) {
    // The 0.35 s attack and 0.6 s release suit notes held for a bar; a much shorter note would be
    // over before it had swelled. The cutoff is fixed, so higher chords come out relatively
    // darker.
    return Tone({.wave = Wave::Saw,
                 .freq = f,
                 .seconds = seconds,
                 .env = {.attack = 0.35, .decay = 0.3, .sustain = 0.8, .release = 0.6},
                 .gain = gain,
                 .vibratoDepth = 0.04,
                 .vibratoRate = 4.5,
                 .lowpass = 900.0,
                 .detuneCents = 9.0});
}

// No ring is set, unlike in Pluck: the envelope falls to a 0.6 sustain and holds there, which lets
// one voice serve both short off-beat notes and the long notes under a fanfare.
Samples Bass(double f, double seconds, double gain = 0.5) {
    return Tone({.wave = Wave::Triangle,
                 .freq = f,
                 .seconds = seconds,
                 .env = {.attack = 0.005, .decay = 0.15, .sustain = 0.6, .release = 0.06},
                 .gain = gain,
                 .lowpass = 600.0});
}

// Brass-like lead for fanfares: a bright pulse with a slow swell of vibrato.
Samples Brass(double f, double seconds, double gain = 0.3) {
    // The parameters are exactly frequency, length and gain, the shape Chord calls, so this can be
    // passed to it directly. The 0.12 s release softens the joins between the short notes of a
    // fanfare.
    return Tone({.wave = Wave::Saw,
                 .freq = f,
                 .seconds = seconds,
                 .env = {.attack = 0.03, .decay = 0.1, .sustain = 0.75, .release = 0.12},
                 .gain = gain,
                 .vibratoDepth = 0.12,
                 .vibratoRate = 5.5,
                 .lowpass = 2600.0,
                 .detuneCents = 6.0});
}

// The pitch drops from 150 to 45 Hz while the short ring fades it, which gives a thump and not a
// steady note. Only the gain can be chosen, so all kicks share one pitch.
Samples Kick(double gain = 0.8) {
    return Tone({.freq = 150.0,
                 .freqEnd = 45.0,
                 .sweepCurve = 0.4,
                 .seconds = 0.25,
                 .env = {.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.05},
                 .gain = gain,
                 .ring = 0.08});
}

// The seed fixes the noise, so a render can be repeated exactly. Patterns pass a new seed for each
// hit, because identical noise bursts in a row sound mechanical.
Samples Hat(double gain = 0.12, std::uint32_t seed = 7, double seconds = 0.05) {
    return Tone({.wave = Wave::Noise,
                 .seconds = seconds,
                 .env = {.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.01},
                 .gain = gain,
                 .ring = seconds * 0.4,
                 .highpass = 6000.0,
                 .seed = seed});
}

Samples Snare(double gain = 0.3, std::uint32_t seed = 11) {
    Mix m;
    // Two layers start together: noise between 900 and 7000 Hz for the rattle, and a falling tone
    // for the drum's body. The tone's level is tied to `gain`, so a louder hit keeps the same
    // balance.
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.18,
                .env = {.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.03},
                .gain = gain,
                .ring = 0.05,
                .lowpass = 7000.0,
                .highpass = 900.0,
                .seed = seed}),
          0.0);
    m.Add(Tone({.freq = 220.0, .freqEnd = 160.0, .seconds = 0.1, .gain = gain * 0.6, .ring = 0.03}),
          0.0);
    return m.Data();
}

// A short filtered-noise click: wooden or plastic depending on the band.
Samples Click(double centre, double seconds, double gain, std::uint32_t seed) {
    // The band runs from 0.6 to 1.6 times the centre: 1000 Hz passes 600 to 1600 Hz. Fade times
    // scale with the length, so a longer click is a slower knock and not a click with a tail.
    return Tone({.wave = Wave::Noise,
                 .seconds = seconds,
                 .env = {.attack = 0.0005, .decay = 0.0, .sustain = 1.0, .release = seconds * 0.3},
                 .gain = gain,
                 .ring = seconds * 0.25,
                 .lowpass = centre * 1.6,
                 .highpass = centre * 0.6,
                 .seed = seed});
}

// Chord calls its voice with three arguments, and default arguments are lost when a function is
// passed as a value. Bell takes five, so this wrapper supplies the last two.
Samples BellVoice(double f, double seconds, double gain) { return Bell(f, seconds, gain); }

// Glittering cloud of tiny high bells, for wins and magic.
void Sparkles(Mix& m, double at, double seconds, int count, double gain, std::uint32_t seed) {
    // Each sparkle takes two numbers from this one generator, the time first and then the pitch.
    // Swapping the two steps or adding a draw between them changes every later sparkle of the same
    // seed.
    Noise rnd(seed);
    static constexpr std::array<double, 6> kScale = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < count; ++i) {
        // With random values from -1 to 1 the start falls between `at` and `at + seconds`. The
        // bell then rings for its own 0.25 s, so the cloud can end a little after the span given.
        const double t = at + seconds * (0.5 + 0.5 * rnd.Next());
        // Values from -1 to 1 map to 0 to 5.98, and cutting the fraction gives an index from 0 to
        // 5. The modulo below keeps the index inside the scale even if the generator's range were
        // wider.
        const auto pick = static_cast<std::size_t>((rnd.Next() + 1.0f) * 2.99f);
        m.Add(Bell(Note(kScale[pick % kScale.size()]), 0.25, gain, 2.0, 1.0), t);
    }
}

// A chord from a root and semitone offsets.
template <class Voice>
void Chord(Mix& m, Voice voice, double root,
           std::initializer_list<double> offsets, double at, double seconds, double gain) {
    // The gain applies to each note, not to the chord, so adding an offset makes the whole chord
    // louder against the other layers. Offsets are semitones: root 60 with 0, 4, 7 is C major.
    for (double o : offsets) m.Add(voice(Note(root + o), seconds, gain), at);
}

// The samples are moved out of the mix, so the mix must not be used afterwards. Levels are set
// last, after the edge fades, so gains inside a recipe matter only relative to each other and
// `peak` decides the final loudness. This is for one-shot sounds: fading the edges of a loop would
// leave a dip at each repeat.
Samples Finish(Mix& m, double peak) {
    Samples s = std::move(m.Data());
    FadeEdges(s, 0.001, 0.01);
    Normalize(s, peak);
    return s;
}

// ---------------------------------------------------------------------------------------
// Slot machine effects
// ---------------------------------------------------------------------------------------

Samples SpinStart() {
    Mix m;
    // The sweep from 180 to 720 Hz spans two octaves in 0.3 s. The bell further down enters at
    // 0.22 s, before the sweep has ended, so the sound has no hole in it.
    m.Add(Tone({.wave = Wave::Square,
                .freq = 180.0,
                .freqEnd = 720.0,
                .seconds = 0.3,
                .env = {.attack = 0.01, .decay = 0.1, .sustain = 0.6, .release = 0.08},
                .gain = 0.3,
                .lowpass = 2200.0,
                .pulseWidth = 0.25}),
          0.0);
    m.Add(Click(2500.0, 0.03, 0.6, 3), 0.0);
    m.Add(Bell(Note(81), 0.3, 0.25), 0.22);
    return Finish(m, 0.8);
}

// The whirring of reels: a rumble and a tick each time a symbol passes (16 per second).
Samples ReelSpin() {
    const double loop = 1.0;
    Mix m(loop);
    // The rumble runs 0.2 s past the loop, and the fold brings that excess back over the start.
    // With no attack or release in its envelope there is no swell or drop to give the repeat away.
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = loop + 0.2,
                .env = {.attack = 0.0, .decay = 0.0, .sustain = 1.0, .release = 0.0},
                .gain = 0.25,
                .lowpass = 500.0,
                .highpass = 80.0,
                .seed = 21}),
          0.0);
    // Ticks fall on exact sixteenths of the loop, so the gap across the seam equals the others.
    // The centre cycles through 1800, 1920 and 2040 Hz and each tick has its own seed, which keeps
    // them from sounding identical.
    for (int i = 0; i < 16; ++i)
        m.Add(Click(1800.0 + 120.0 * (i % 3), 0.02, 0.5, 30u + static_cast<std::uint32_t>(i)),
              i / 16.0);
    Samples s = std::move(m.Data());
    // Fold first, then set the level: the folded tail adds to the opening samples and can raise
    // the peak. Finish is not used, as its fades would be heard once per turn of the loop.
    FoldIntoLoop(s, SecondsToSamples(loop));
    Normalize(s, 0.6);
    return s;
}

Samples ReelStop() {
    Mix m;
    // The thud and the click both start at 0.0, so they fuse into one impact: the falling tone
    // gives the weight and the click the edge.
    m.Add(Tone({.freq = 190.0,
                .freqEnd = 60.0,
                .sweepCurve = 0.5,
                .seconds = 0.18,
                .env = {.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.04},
                .gain = 0.8,
                .ring = 0.06}),
          0.0);
    m.Add(Click(1200.0, 0.04, 0.6, 5), 0.0);
    return Finish(m, 0.85);
}

Samples WinSmall() {
    Mix m;
    const std::array<double, 4> notes = {72, 76, 79, 84};
    // The notes C, E, G, C start 0.08 s apart but last 0.5 s each, so they pile up into a chord.
    // The sparkles begin at 0.2 s, just before the last note at 0.24 s.
    for (std::size_t i = 0; i < notes.size(); ++i)
        m.Add(Bell(Note(notes[i]), 0.5, 0.4), 0.08 * static_cast<double>(i));
    Sparkles(m, 0.2, 0.3, 4, 0.08, 41);
    return Finish(m, 0.8);
}

Samples WinBig() {
    Mix m;
    // fanfare: C - E - G, then a held C major chord over a rolling coin shower
    m.Add(Brass(Note(60), 0.18), 0.0);
    // Each short note starts where the one before ends: 0.18, 0.36, then the chord at 0.54.
    // Changing the note length means moving these starts and all the layers set at 0.54.
    m.Add(Brass(Note(64), 0.18), 0.18);
    m.Add(Brass(Note(67), 0.18), 0.36);
    Chord(m, Brass, 60, {0, 4, 7, 12}, 0.54, 1.3, 0.22);
    m.Add(Kick(), 0.54);
    m.Add(Bass(Note(36), 1.3, 0.5), 0.54);
    // The offsets repeat every four bells: 84, 88, 84, 95. Fourteen of them, 0.1 s apart, run from
    // 0.6 to 1.9 s and so last slightly beyond the held chord, which ends near 1.84 s.
    for (int i = 0; i < 14; ++i)
        m.Add(Bell(Note(84 + (i % 2 ? 4 : 0) + (i % 4 == 3 ? 7 : 0)), 0.35, 0.18, 2.0, 1.2),
              0.6 + 0.1 * i);
    Sparkles(m, 0.6, 1.6, 18, 0.08, 43);
    return Finish(m, 0.85);
}

Samples FiveOfKind() {
    Mix m;
    const std::array<double, 5> run = {67, 69, 71, 72, 74};
    // Five steps of 0.1 s lead straight to the chord at 0.5 s. Each plucked note is doubled by a
    // quieter bell an octave higher, and the run G, A, B, C, D prepares the G major chord.
    for (std::size_t i = 0; i < run.size(); ++i) {
        m.Add(Pluck(Note(run[i]), 0.3, 0.35), 0.1 * static_cast<double>(i));
        m.Add(Bell(Note(run[i] + 12), 0.3, 0.15), 0.1 * static_cast<double>(i));
    }
    Chord(m, Brass, 67, {0, 4, 7, 12}, 0.5, 1.2, 0.22);
    m.Add(Bass(Note(43), 1.2, 0.5), 0.5);
    m.Add(Kick(), 0.5);
    m.Add(Snare(0.3), 0.5);
    Sparkles(m, 0.5, 1.2, 14, 0.09, 45);
    return Finish(m, 0.85);
}

// A pearl's shimmer: a rising glassy sweep and bright bells a fifth apart.
Samples Scatter() {
    Mix m;
    // Notes 72 to 96 make a rise of two octaves. The 0.3 vibrato at 12 a second is what makes the
    // sweep shimmer instead of gliding smoothly.
    m.Add(Tone({.freq = Note(72),
                .freqEnd = Note(96),
                .seconds = 0.5,
                .env = {.attack = 0.05, .decay = 0.1, .sustain = 0.6, .release = 0.2},
                .gain = 0.2,
                .vibratoDepth = 0.3,
                .vibratoRate = 12.0}),
          0.0);
    // Even steps play 84 and odd steps 91, seven semitones apart. Starting every 0.07 s and
    // lasting 0.6 s, all six are ringing together by the last start at 0.35 s.
    for (int i = 0; i < 6; ++i) m.Add(Bell(Note(i % 2 ? 91 : 84), 0.6, 0.25, 1.5, 1.5), 0.07 * i);
    Sparkles(m, 0.2, 0.8, 10, 0.08, 47);
    return Finish(m, 0.8);
}

Samples FreeSpinsStart() {
    Mix m;
    // The attack takes 0.6 s, so the noise is at its fullest just as both chords enter at 0.6 s.
    // Moving the chords without changing this attack would break the build-up.
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.8,
                .env = {.attack = 0.6, .decay = 0.0, .sustain = 1.0, .release = 0.2},
                .gain = 0.3,
                .lowpass = 4000.0,
                .highpass = 800.0,
                .seed = 51}),
          0.0);
    // F, A and C climb through the octaves, the last starting at 0.49 s, shortly before the chords
    // on the same harmony.
    const std::array<double, 8> arp = {65, 69, 72, 77, 81, 84, 89, 93};
    for (std::size_t i = 0; i < arp.size(); ++i)
        m.Add(Bell(Note(arp[i]), 0.6, 0.25), 0.07 * static_cast<double>(i));
    // The pad needs 0.35 s to swell, so the brass chord entering at the same moment gives the
    // attack and the pad carries on once the brass has ended.
    Chord(m, Pad, 53, {0, 4, 7, 12, 16}, 0.6, 1.6, 0.25);
    Chord(m, Brass, 65, {0, 4, 7}, 0.6, 1.0, 0.18);
    Sparkles(m, 0.6, 1.2, 16, 0.08, 53);
    return Finish(m, 0.85);
}

Samples BonusStart() {
    Mix m;
    // A drum roll: hits every 0.05 s from 0.0 to 0.55 s, the gain growing from 0.1 to 0.32,
    // leading into the kick at 0.6 s. Each hit has its own seed, 60 to 71, so the roll does not
    // buzz like one repeated sample.
    for (int i = 0; i < 12; ++i) m.Add(Snare(0.1 + 0.02 * i, 60u + static_cast<std::uint32_t>(i)), 0.05 * i);
    m.Add(Kick(), 0.6);
    // Three equal notes of 0.15 s fill the time from 0.6 to 1.05 s, where the chord, bass and
    // second kick land together.
    m.Add(Brass(Note(62), 0.15), 0.6);
    m.Add(Brass(Note(62), 0.15), 0.75);
    m.Add(Brass(Note(62), 0.15), 0.9);
    Chord(m, Brass, 65, {0, 4, 7, 12}, 1.05, 1.0, 0.22);
    m.Add(Bass(Note(41), 1.0, 0.5), 1.05);
    m.Add(Kick(), 1.05);
    Sparkles(m, 1.05, 0.9, 10, 0.07, 57);
    return Finish(m, 0.85);
}

Samples ChestOpen() {
    Mix m;
    // creaking hinge: a slow, wavering low pulse
    m.Add(Tone({.wave = Wave::Square,
                .freq = 95.0,
                .freqEnd = 140.0,
                .seconds = 0.45,
                .env = {.attack = 0.02, .decay = 0.1, .sustain = 0.7, .release = 0.1},
                .gain = 0.25,
                .vibratoDepth = 1.5,
                .vibratoRate = 23.0,
                .lowpass = 1200.0,
                .pulseWidth = 0.15}),
          0.0);
    // The latch falls at 0.45 s, exactly when the hinge tone ends, and the rising octave (79 to
    // 91) and the sparkles start with it. The four times belong together.
    m.Add(Click(700.0, 0.08, 0.6, 61), 0.45);
    m.Add(Tone({.freq = Note(79), .freqEnd = Note(91), .seconds = 0.35, .gain = 0.15}), 0.45);
    Sparkles(m, 0.45, 0.45, 8, 0.1, 63);
    return Finish(m, 0.8);
}

Samples ChestPrize() {
    Mix m;
    // Eight bells climb in whole tones from 79 to 93, the last at 0.42 s, and the bell chord at
    // 0.5 s resolves the climb to C major.
    for (int i = 0; i < 8; ++i) m.Add(Bell(Note(79 + 2 * i), 0.3, 0.3, 2.0, 1.2), 0.06 * i);
    Chord(m, BellVoice, 84, {0, 4, 7}, 0.5, 0.8, 0.2);
    Sparkles(m, 0.4, 0.6, 8, 0.08, 65);
    return Finish(m, 0.8);
}

Samples Coin() {
    Mix m;
    // Two bells a fourth apart; the second starts at 0.07 s, before the first's 0.09 s are over,
    // so the pair is heard as one chink. The ratio 2.0 gives harmonic overtones, a cleaner ring
    // than Bell's default 3.5.
    m.Add(Bell(Note(83), 0.09, 0.5, 2.0, 1.0), 0.0);
    m.Add(Bell(Note(88), 0.35, 0.5, 2.0, 1.0), 0.07);
    return Finish(m, 0.7);
}

// One tick of a counting display: 0.08 s, played as a loop while the number runs up.
Samples CountUp() {
    // The blip lasts only 0.03 s of the 0.08 s loop, so the repeats are heard as separate ticks,
    // 12.5 a second. The same 0.08 is used for the fold below and the two must change together.
    Mix m(0.08);
    m.Add(Tone({.wave = Wave::Square,
                .freq = Note(96),
                .seconds = 0.03,
                .env = {.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.01},
                .gain = 0.3,
                .ring = 0.01,
                .lowpass = 5000.0,
                .pulseWidth = 0.25}),
          0.0);
    Samples s = std::move(m.Data());
    FoldIntoLoop(s, SecondsToSamples(0.08));
    Normalize(s, 0.5);
    return s;
}

Samples LevelUp() {
    Mix m;
    const std::array<double, 6> arp = {60, 64, 67, 72, 76, 79};
    // Six notes of C major, 0.07 s apart, end with a start at 0.35 s; the chords and the kick
    // follow at 0.45 s.
    for (std::size_t i = 0; i < arp.size(); ++i)
        m.Add(Pluck(Note(arp[i]), 0.25, 0.35), 0.07 * static_cast<double>(i));
    Chord(m, Brass, 72, {0, 4, 7}, 0.45, 0.9, 0.2);
    // Only the root and fifth are doubled by bells; the third is left to the brass chord below.
    Chord(m, BellVoice, 84, {0, 7}, 0.45, 0.9, 0.2);
    m.Add(Kick(0.6), 0.45);
    Sparkles(m, 0.45, 0.9, 10, 0.07, 67);
    return Finish(m, 0.85);
}

Samples ButtonClick() {
    Mix m;
    // Both layers last about 0.03 s, not far above the 0.02 s that the folder check in main.cpp
    // demands, so there is little room to shorten this sound.
    m.Add(Click(3000.0, 0.025, 0.7, 71), 0.0);
    m.Add(Tone({.freq = 1400.0, .freqEnd = 900.0, .seconds = 0.03, .gain = 0.3, .ring = 0.01}), 0.0);
    return Finish(m, 0.6);
}

Samples PanelOpen() {
    Mix m;
    // Attack and release of 0.12 s each fill nearly the whole 0.25 s, so the noise swells and
    // fades like moving air. The first bell enters at the crest, 0.12 s.
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.25,
                .env = {.attack = 0.12, .decay = 0.0, .sustain = 1.0, .release = 0.12},
                .gain = 0.3,
                .lowpass = 2500.0,
                .highpass = 400.0,
                .seed = 73}),
          0.0);
    m.Add(Bell(Note(79), 0.25, 0.3), 0.12);
    m.Add(Bell(Note(86), 0.3, 0.25), 0.18);
    return Finish(m, 0.6);
}

Samples Lose() {
    Mix m;
    // Two falling tones, the second starting at 0.25 s as the first ends. The first sinks two
    // semitones (64 to 62), the second five (60 to 55) and more slowly, with a wavering pitch.
    m.Add(Tone({.wave = Wave::Triangle,
                .freq = Note(64),
                .freqEnd = Note(62),
                .seconds = 0.25,
                .env = {.attack = 0.01, .decay = 0.1, .sustain = 0.7, .release = 0.08},
                .gain = 0.4,
                .lowpass = 2000.0}),
          0.0);
    m.Add(Tone({.wave = Wave::Triangle,
                .freq = Note(60),
                .freqEnd = Note(55),
                .seconds = 0.45,
                .env = {.attack = 0.01, .decay = 0.1, .sustain = 0.7, .release = 0.2},
                .gain = 0.4,
                .vibratoDepth = 0.3,
                .vibratoRate = 6.0,
                .lowpass = 1600.0}),
          0.25);
    return Finish(m, 0.6);
}

// ---------------------------------------------------------------------------------------
// External games
// ---------------------------------------------------------------------------------------

Samples WheelTick() {
    Mix m;
    // The noise click supplies the snap, the short drop from 900 to 600 Hz a hint of body. Both
    // are over in 0.03 s, so ticks in quick succession stay distinct.
    m.Add(Click(2200.0, 0.03, 0.8, 81), 0.0);
    m.Add(Tone({.freq = 900.0, .freqEnd = 600.0, .seconds = 0.03, .gain = 0.3, .ring = 0.01}), 0.0);
    return Finish(m, 0.7);
}

// The cascade machine: a soft wooden knock as a symbol lands, a rising whoosh as a board of
// symbols is released, and a burst with falling crackle as a winning symbol explodes.
Samples CascadeLand() {
    Mix m;
    // The tone's fall from 150 to 90 Hz carries the knock, and the click centred on 700 Hz gives
    // it a woody surface.
    m.Add(Tone({.freq = 150.0, .freqEnd = 90.0, .seconds = 0.09, .gain = 0.6, .ring = 0.03}), 0.0);
    m.Add(Click(700.0, 0.05, 0.5, 131), 0.0);
    return Finish(m, 0.6);
}

Samples CascadeDrop() {
    Mix m;
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.45,
                .env = {.attack = 0.15, .decay = 0.1, .sustain = 0.7, .release = 0.15},
                .gain = 0.5,
                .lowpass = 2600.0,
                .highpass = 500.0,
                .seed = 137}),
          0.0);
    // The tone triples in pitch, 300 to 900 Hz, over the swell of the noise, and its start at 0.05
    // s lets the noise be heard first.
    m.Add(Tone({.freq = 300.0, .freqEnd = 900.0, .seconds = 0.35, .gain = 0.25, .ring = 0.05}), 0.05);
    return Finish(m, 0.7);
}

Samples CascadeExplode() {
    Mix m;
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.5,
                .env = {.attack = 0.002, .decay = 0.2, .sustain = 0.3, .release = 0.2},
                .gain = 0.8,
                .ring = 0.2,
                .lowpass = 3000.0,
                .seed = 139}),
          0.0);
    // The drop to 40 Hz puts weight under the noise burst, which on its own has no definite pitch.
    m.Add(Tone({.freq = 120.0, .freqEnd = 40.0, .seconds = 0.3, .gain = 0.7, .ring = 0.1}), 0.0);
    Noise rnd(141);
    // With random values from -1 to 1 the centres lie between 1000 and 4000 Hz. Starts shift by at
    // most 0.02 s around a 0.05 s grid, so neighbouring clicks cannot swap places, and the first
    // falls no earlier than 0.08 s.
    for (int i = 0; i < 8; ++i)
        m.Add(Click(2500.0 + 1500.0 * rnd.Next(), 0.02, 0.35, 150u + static_cast<std::uint32_t>(i)),
              0.1 + 0.05 * i + 0.02 * rnd.Next());
    return Finish(m, 0.8);
}

// A pick-up collected in the effects gallery: a rising three-note chime with a sparkle.
Samples PickupChime() {
    Mix m;
    // The three bells start 0.06 s apart and overlap; the last is the longest, so the highest note
    // is the one left ringing.
    m.Add(Bell(Note(79), 0.25, 0.45, 2.0, 1.0), 0.0);
    m.Add(Bell(Note(84), 0.25, 0.45, 2.0, 1.0), 0.06);
    m.Add(Bell(Note(91), 0.45, 0.4, 2.0, 1.2), 0.12);
    Sparkles(m, 0.1, 0.5, 6, 0.06, 29);
    return Finish(m, 0.7);
}

Samples DiceRoll() {
    Mix m;
    Noise rnd(83);
    double t = 0.0;
    for (int i = 0; i < 16; ++i) {
        // The gain falls from 0.9 to 0.3 over the sixteen knocks, as if the dice were losing
        // energy.
        const double gain = 0.9 - 0.04 * i;
        m.Add(Click(1500.0 + 600.0 * rnd.Next(), 0.04, gain, 90u + static_cast<std::uint32_t>(i)), t);
        // The gap has a fixed part, a random part of 0 to 0.05 s and a part that grows with each
        // knock: 0.03 to 0.08 s at first, 0.12 to 0.17 s at the end. The whole roll therefore
        // takes between 1.2 and 2.0 s, depending on the seed.
        t += 0.03 + 0.025 * (1.0 + rnd.Next()) + 0.006 * i;
    }
    // The closing knock falls at the time the loop left in `t`; it is lower and longer than the
    // others, the dice coming to rest.
    m.Add(Click(900.0, 0.07, 0.8, 120), t);
    return Finish(m, 0.8);
}

Samples CardFlip() {
    Mix m;
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.12,
                .env = {.attack = 0.04, .decay = 0.0, .sustain = 1.0, .release = 0.06},
                .gain = 0.5,
                .lowpass = 5000.0,
                .highpass = 1500.0,
                .seed = 131}),
          0.0);
    // The snap comes at 0.1 s, as the 0.12 s swish is dying away, so it reads as the end of the
    // movement.
    m.Add(Click(1800.0, 0.03, 0.6, 133), 0.1);
    return Finish(m, 0.7);
}

// A card sliding off the deck: a breathy sweep of noise rising in brightness, a soft landing tap.
Samples CardDeal() {
    Mix m;
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.22,
                .env = {.attack = 0.03, .decay = 0.05, .sustain = 0.7, .release = 0.1},
                .gain = 0.5,
                .lowpass = 6500.0,
                .highpass = 900.0,
                .seed = 151}),
          0.0);
    // The brightening comes from this second, higher band entering at 0.06 s, not from a moving
    // filter. It ends at 0.2 s, the moment the tap sounds.
    m.Add(Tone({.wave = Wave::Noise,
                .seconds = 0.14,
                .env = {.attack = 0.05, .decay = 0.0, .sustain = 1.0, .release = 0.06},
                .gain = 0.3,
                .lowpass = 9000.0,
                .highpass = 3500.0,
                .seed = 153}),
          0.06);
    m.Add(Click(1300.0, 0.025, 0.45, 155), 0.2);
    return Finish(m, 0.65);
}

// A right guess at the card table: a bright rising bell run over a plucked major chord.
Samples DoubleWin() {
    Mix m;
    const std::array<double, 5> run = {76, 79, 84, 88, 91};
    for (std::size_t i = 0; i < run.size(); ++i) m.Add(Bell(Note(run[i]), 0.45, 0.32), 0.07 * static_cast<double>(i));
    // The lambda fixes the brightness at 5.0 and gives Pluck the three-argument form that Chord
    // calls.
    Chord(m, [](double f, double seconds, double gain) { return Pluck(f, seconds, gain, 5.0); }, 60, {0, 4, 7, 12}, 0.3,
          0.6, 0.14);
    Sparkles(m, 0.35, 0.35, 6, 0.07, 157);
    return Finish(m, 0.8);
}

// Gallop: the three-beat hoof pattern, twice a second; loops.
Samples HorseGallop() {
    const double loop = 1.0;
    Mix m(loop);
    // Hits at 0, 0.09 and 0.18 s, then a pause of 0.32 s before the next stride, make the gallop.
    // The last hit starts at 0.68 s, leaving the same pause across the seam of the 1 s loop.
    for (int stride = 0; stride < 2; ++stride) {
        const double at = stride * 0.5;
        const std::array<double, 3> hits = {0.0, 0.09, 0.18};
        for (std::size_t i = 0; i < hits.size(); ++i) {
            // The centre rises through 700, 850 and 1000 Hz within a stride, and seeds 140 to 145
            // give every hoof beat its own noise.
            m.Add(Click(700.0 + 150.0 * static_cast<double>(i), 0.06, 0.8,
                        140u + static_cast<std::uint32_t>(stride * 3 + static_cast<int>(i))),
                  at + hits[i]);
            m.Add(Tone({.freq = 120.0, .freqEnd = 70.0, .seconds = 0.08, .gain = 0.5, .ring = 0.03}),
                  at + hits[i]);
        }
    }
    Samples s = std::move(m.Data());
    FoldIntoLoop(s, SecondsToSamples(loop));
    Normalize(s, 0.7);
    return s;
}

// The race's start: two strokes of a bright bell, the second held.
Samples RaceBell() {
    Mix m;
    m.Add(Bell(Note(88), 0.5, 0.5, 3.0, 1.4), 0.0);
    m.Add(Bell(Note(88), 1.2, 0.6, 3.0, 1.4), 0.28);
    // An octave below the second stroke and starting with it, this adds depth without being heard
    // as a third stroke.
    m.Add(Bell(Note(76), 1.2, 0.25), 0.28);
    return Finish(m, 0.8);
}

// The player's horse is home: a bugle call rising to a held major chord.
Samples RaceFanfare() {
    Mix m;
    const std::array<double, 5> call = {67, 72, 76, 72, 79};
    // Notes of 0.14 s every 0.13 s overlap slightly, so the call is slurred. The last starts at
    // 0.52 s, and the chord waits until 0.7 s, a short breath after it.
    for (std::size_t i = 0; i < call.size(); ++i) m.Add(Brass(Note(call[i]), 0.14), 0.13 * static_cast<double>(i));
    Chord(m, Brass, 72, {0, 4, 7, 12}, 0.7, 1.1, 0.22);
    m.Add(Kick(0.7), 0.7);
    Sparkles(m, 0.7, 1.0, 8, 0.07, 151);
    return Finish(m, 0.85);
}

// ---------------------------------------------------------------------------------------
// Music beds: four bars on an exact beat grid, folded into a seamless loop
// ---------------------------------------------------------------------------------------

struct Bed {
    // Recipes place notes in beats and convert through At, so one number sets the tempo. The mix
    // length is given in seconds beside it and has to match the beats passed to FinishLoop.
    double beat;  // seconds per beat
    Mix mix;
    double At(double beats) const { return beats * beat; }
};

// Takes the samples out of the bed, which is spent afterwards. Notes that ring past the last beat
// are folded back onto the opening, so the first bar already carries the end of the last one. The
// level is set after that, since the overlap can raise the peak.
Samples FinishLoop(Bed& b, double beats, double peak) {
    Samples s = std::move(b.mix.Data());
    FoldIntoLoop(s, SecondsToSamples(b.At(beats)));
    Normalize(s, peak);
    return s;
}

// Dusk by the sea: D minor, 120 beats a minute, Dm - Bb - Gm - A.
Samples MusicMain() {
    // Sixteen beats of 0.5 s make the 8.0 s given to the mix; a new tempo has to change both.
    Bed b{.beat = 0.5, .mix = Mix(8.0)};
    struct Bar { double root; std::array<double, 3> chord; };
    // Each row is a bass root and three chord notes. The chords are arranged so that no voice
    // moves more than three semitones from bar to bar, or from the last bar back to the first,
    // which keeps the slow pads smooth.
    const std::array<Bar, 4> bars = {{{38, {62, 65, 69}}, {34, {62, 65, 70}}, {43, {62, 67, 70}}, {45, {61, 64, 69}}}};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double s = 4.0 * static_cast<double>(bar);
        // At 4.2 beats a pad overlaps the next bar by 0.2 beats and hides the chord change. The
        // chord is set an octave lower to leave room for the arpeggio.
        for (double n : bars[bar].chord) b.mix.Add(Pad(Note(n - 12), b.At(4.2), 0.12), b.At(s));
        b.mix.Add(Bass(Note(bars[bar].root), b.At(1.4)), b.At(s));
        b.mix.Add(Bass(Note(bars[bar].root + 12), b.At(0.5), 0.35), b.At(s + 1.5));
        b.mix.Add(Bass(Note(bars[bar].root), b.At(1.4)), b.At(s + 2));
        // arpeggio in eighths over the chord, rising then falling
        const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            // The second half of the bar plays an octave higher. Over the first chord the eight
            // notes are 62, 65, 69, 65, 74, 81, 77, 81.
            const double n = bars[bar].chord[static_cast<std::size_t>(pattern[static_cast<std::size_t>(e)])] +
                             (e >= 4 ? 12 : 0);
            b.mix.Add(Pluck(Note(n), b.At(0.9), 0.12, 4.0), b.At(s + 0.5 * e));
        }
        // Hats fall halfway between beats, with seeds 200 to 215 so that no two of the sixteen are
        // alike.
        for (int e = 0; e < 4; ++e) b.mix.Add(Hat(0.05, 200u + static_cast<std::uint32_t>(bar * 4 + e)), b.At(s + e + 0.5));
    }
    // a slow bell melody over the top
    const std::array<std::pair<double, double>, 6> tune = {{{0, 74}, {3, 77}, {4, 74}, {7, 72}, {8, 70}, {12, 73}}};
    // Pairs are a beat counted from the start of the loop and a note. The last, 73 at beat 12, is
    // C sharp, the third of the closing A chord, and pulls back to the D minor opening.
    for (auto [beat, note] : tune) b.mix.Add(Bell(Note(note), b.At(3), 0.1), b.At(beat));
    return FinishLoop(b, 16, 0.6);
}

// Moonlit gold: F major, 126 beats a minute, F - Am - Bb - C, glittering sixteenths.
Samples MusicFreeSpins() {
    // The length is written as the same fraction as the beat, so it stays exact: 16 beats at this
    // tempo are 336000 samples at 44100 Hz. A rounded number of seconds would shift the seam off
    // the beat.
    Bed b{.beat = 60.0 / 126.0, .mix = Mix(16 * 60.0 / 126.0)};
    struct Bar { double root; std::array<double, 3> chord; };
    const std::array<Bar, 4> bars = {{{41, {65, 69, 72}}, {45, {64, 69, 72}}, {46, {65, 70, 74}}, {48, {64, 67, 72}}}};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double s = 4.0 * static_cast<double>(bar);
        for (double n : bars[bar].chord) b.mix.Add(Pad(Note(n - 12), b.At(4.2), 0.1), b.At(s));
        for (int q = 0; q < 4; ++q) {
            // The bass alternates between root and the fifth above it, with a kick on every beat
            // and the hat between beats.
            b.mix.Add(Bass(Note(bars[bar].root + (q % 2 ? 7 : 0)), b.At(0.9), 0.45), b.At(s + q));
            b.mix.Add(Kick(0.35), b.At(s + q));
            b.mix.Add(Hat(0.06, 300u + static_cast<std::uint32_t>(bar * 4 + q)), b.At(s + q + 0.5));
        }
        for (int x = 0; x < 16; ++x) {
            // The chord is played low, then an octave up, in groups of six: 65, 69, 72, 77, 81, 84
            // for the first bar, before the extra octave added below. Sixteen steps hold two
            // groups and four notes, so the accents drift across the beat and start afresh at each
            // bar.
            const double n = bars[bar].chord[static_cast<std::size_t>(x % 3)] + 12.0 * ((x / 3) % 2);
            b.mix.Add(Bell(Note(n + 12), b.At(0.6), 0.07, 2.0, 1.0), b.At(s + 0.25 * x));
        }
    }
    return FinishLoop(b, 16, 0.6);
}

// Treasure hunt: A minor, 140 beats a minute, Am - G - F - E, a bouncing pluck tune.
Samples MusicBonus() {
    // Sixteen beats at 140 a minute last about 6.86 s, exactly 302400 samples at 44100 Hz, so the
    // loop point falls on the beat.
    Bed b{.beat = 60.0 / 140.0, .mix = Mix(16 * 60.0 / 140.0)};
    struct Bar { double root; std::array<double, 3> chord; };
    const std::array<Bar, 4> bars = {{{45, {69, 72, 76}}, {43, {67, 71, 74}}, {41, {65, 69, 72}}, {40, {64, 68, 71}}}};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double s = 4.0 * static_cast<double>(bar);
        for (int q = 0; q < 4; ++q) {
            b.mix.Add(Bass(Note(bars[bar].root), b.At(0.4), 0.5), b.At(s + q));
            // The octave leap between beats, together with the plucked chord at the same half
            // beat, makes the bounce; at 0.3 to 0.4 beats the notes are short enough to leave
            // gaps.
            b.mix.Add(Bass(Note(bars[bar].root + 12), b.At(0.3), 0.3), b.At(s + q + 0.5));
            // Beats 0 and 2 of a bar get the kick, 1 and 3 the snare, whose seed changes with
            // every hit.
            b.mix.Add(q % 2 ? Snare(0.18, 400u + static_cast<std::uint32_t>(bar * 4 + q)) : Kick(0.5), b.At(s + q));
            for (double n : bars[bar].chord)
                b.mix.Add(Pluck(Note(n - 12), b.At(0.3), 0.07, 3.0), b.At(s + q + 0.5));
        }
    }
    // melody, in beats from the start
    const std::array<std::pair<double, double>, 14> tune = {{{0, 76}, {1, 79}, {1.5, 76}, {2, 81}, {4, 79}, {5, 74}, {6, 71},
                                                             {8, 77}, {9, 76}, {10, 72}, {11, 69}, {12, 71}, {13, 68}, {14, 64}}};
    // The tune ends at beat 14 with a note of 0.9 beats, leaving the last beat to the
    // accompaniment before the loop starts over.
    for (auto [beat, note] : tune) b.mix.Add(Pluck(Note(note), b.At(0.9), 0.2, 5.0), b.At(beat));
    return FinishLoop(b, 16, 0.6);
}

// The card table after midnight: a lounge swing in G, 96 beats a minute, Gmaj7 - Em7 - Am7 - D7,
// walking bass, brushed hats on the off-beats, soft chords and a muted bell tune.
Samples MusicTable() {
    // Sixteen beats at 96 a minute take 10 s. The folder check refuses anything longer than 12 s,
    // so a bed of this many beats cannot go below 80 beats a minute.
    Bed b{.beat = 60.0 / 96.0, .mix = Mix(16 * 60.0 / 96.0)};
    struct Bar {
        std::array<double, 4> walk;
        std::array<double, 4> chord;
    };
    // The first four numbers are the bass, one per beat; the other four are the chord. The final
    // bass note, 44, lies a semitone above the opening 43, so the line walks back into the start
    // of the loop.
    const std::array<Bar, 4> bars = {{{{43, 47, 50, 52}, {59, 62, 66, 67}},
                                      {{40, 43, 47, 45}, {59, 62, 64, 67}},
                                      {{45, 48, 52, 50}, {60, 64, 67, 69}},
                                      {{38, 42, 45, 44}, {60, 62, 66, 69}}}};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double s = 4.0 * static_cast<double>(bar);
        for (int q = 0; q < 4; ++q) {
            b.mix.Add(Bass(Note(bars[bar].walk[static_cast<std::size_t>(q)]), b.At(0.9), 0.42), b.At(s + q));
            // swung eighths on the hats: the second of each pair late
            b.mix.Add(Hat(0.035, 500u + static_cast<std::uint32_t>(bar * 8 + q * 2), 0.09), b.At(s + q));
            // An offset of 0.66 beats is close to two thirds, the triplet feel of swing. These
            // hits use odd seeds and those on the beat even ones, so the 32 hats never share
            // noise.
            b.mix.Add(Hat(0.05, 501u + static_cast<std::uint32_t>(bar * 8 + q * 2), 0.07), b.At(s + q + 0.66));
        }
        // the chord on beats 1 and the "and" of 2, as a comping piano would
        for (double beat : {0.0, 1.66}) {
            // The second chord at 1.66 falls with the late hat, so the chords swing too. The low
            // brightness of 2.5 keeps eight plucked notes a bar in the background.
            for (double n : bars[bar].chord) b.mix.Add(Pluck(Note(n - 12), b.At(1.2), 0.06, 2.5), b.At(s + beat));
        }
        // The same notes held very softly for the whole bar fill the silence between the short
        // chords.
        for (double n : bars[bar].chord) b.mix.Add(Pad(Note(n - 12), b.At(4.2), 0.05), b.At(s));
    }
    const std::array<std::pair<double, double>, 10> tune = {
        {{0, 74}, {1.66, 71}, {3, 74}, {4, 76}, {6, 79}, {8, 76}, {9.66, 72}, {11, 69}, {12, 72}, {14, 74}}};
    // Tune notes off the beat, at 1.66 and 9.66, use the same swung position as the hats and
    // chords. A plain 0.5 would clash with them.
    for (auto [beat, note] : tune) b.mix.Add(Bell(Note(note), b.At(1.6), 0.08, 2.0, 1.4), b.At(beat));
    return FinishLoop(b, 16, 0.55);
}

// The name becomes the file name, and the flag tells the check in main.cpp whether to measure the
// seam or the last sample. It must be true exactly for recipes that end in FoldIntoLoop, directly
// or through FinishLoop. Entries hold functions, so no sound is computed until its maker is
// called, and their order is the order of writing and listing.
constexpr std::array kRecipes = {
    Recipe{"spin_start", false, SpinStart},
    Recipe{"reel_spin", true, ReelSpin},
    Recipe{"reel_stop", false, ReelStop},
    Recipe{"win_small", false, WinSmall},
    Recipe{"win_big", false, WinBig},
    Recipe{"five_of_kind", false, FiveOfKind},
    Recipe{"scatter", false, Scatter},
    Recipe{"free_spins_start", false, FreeSpinsStart},
    Recipe{"bonus_start", false, BonusStart},
    Recipe{"chest_open", false, ChestOpen},
    Recipe{"chest_prize", false, ChestPrize},
    Recipe{"coin", false, Coin},
    Recipe{"count_up", true, CountUp},
    Recipe{"level_up", false, LevelUp},
    Recipe{"button_click", false, ButtonClick},
    Recipe{"panel_open", false, PanelOpen},
    Recipe{"lose", false, Lose},
    Recipe{"music_main", true, MusicMain},
    Recipe{"music_freespins", true, MusicFreeSpins},
    Recipe{"music_bonus", true, MusicBonus},
    Recipe{"wheel_tick", false, WheelTick},
    Recipe{"dice_roll", false, DiceRoll},
    Recipe{"card_flip", false, CardFlip},
    Recipe{"card_deal", false, CardDeal},
    Recipe{"double_win", false, DoubleWin},
    Recipe{"music_table", true, MusicTable},
    Recipe{"horse_gallop", true, HorseGallop},
    Recipe{"race_bell", false, RaceBell},
    Recipe{"race_fanfare", false, RaceFanfare},
    Recipe{"cascade_land", false, CascadeLand},
    Recipe{"cascade_drop", false, CascadeDrop},
    Recipe{"cascade_explode", false, CascadeExplode},
    Recipe{"pickup_chime", false, PickupChime},
};

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it
// and must not free anything.
std::span<const Recipe> AllRecipes() { return kRecipes; }

}  // namespace synth
