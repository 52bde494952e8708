// sundral-synth: writes every sound of the game as a WAV file into a folder, or checks a
// folder of them (right format, not silent, not clipped, loops that join without a click).
#include "recipes.h"
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Renders every recipe to a WAV file, or reads such files back and measures them against fixed
// limits. main picks the mode from the arguments; Write and Check both walk AllRecipes and build
// the same name plus ".wav", so a folder written by one can be read by the other. Both carry on
// after a bad sound, report each on stderr and turn the count into the exit code.
int Write(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error code is only there to stop an exception; a folder that could not be made shows up
    // as failed writes below.
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const synth::Recipe& r : synth::AllRecipes()) {
        const std::string path = (dir / (std::string(r.name) + ".wav")).string();
        if (!synth::WriteWav(path, r.make())) {
            std::fprintf(stderr, "SYNTH: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Returns an empty string if the file is good, else what is wrong with it.
std::string CheckOne(const synth::Recipe& r, const std::filesystem::path& dir) {
    const std::string path = (dir / (std::string(r.name) + ".wav")).string();
    const auto wav = synth::ReadWav(path);
    if (!wav) return "missing or not a PCM WAV";
    if (wav->channels != 1 || wav->sampleRate != synth::kSampleRate || wav->bitsPerSample != 16)
        return "not 16-bit mono at 44100 Hz";
    const auto& s = wav->samples;
    // This also rules out an empty file before the rms divides by the sample count; 0.02 s is 882
    // samples.
    if (s.size() < synth::SecondsToSamples(0.02)) return "shorter than 20 ms";
    if (s.size() > synth::SecondsToSamples(12.0)) return "longer than 12 s";
    double sum = 0.0;
    int peak = 0;
    std::size_t clipped = 0;
    for (std::int16_t v : s) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Both ends of the 16-bit range count, as -32768 has magnitude 32768 once widened to int.
        if (std::abs(static_cast<int>(v)) >= 32767) ++clipped;
    }
    const double rms = std::sqrt(sum / static_cast<double>(s.size()));
    if (rms < 100.0) return "silent (rms " + std::to_string(rms) + ")";
    if (clipped > 0) return std::to_string(clipped) + " clipped samples";
    // In a loop the first sample follows the last, so their difference is the step heard at each
    // repeat. With a peak of 20000, a step of 5000 still passes and 5001 fails.
    const int seam = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
    if (r.loops && seam > peak / 4) return "loop seam jumps by " + std::to_string(seam);
    if (!r.loops && std::abs(static_cast<int>(s.back())) > 600) return "ends with a click";
    return {};
}

int Check(const std::filesystem::path& dir) {
    int failures = 0;
    for (const synth::Recipe& r : synth::AllRecipes()) {
        const std::string problem = CheckOne(r, dir);
        if (!problem.empty()) {
            std::fprintf(stderr, "SYNTH: %.*s.wav: %s\n", static_cast<int>(r.name.size()),
                         r.name.data(), problem.c_str());
            ++failures;
        }
    }
    std::printf("%d of %zu sounds good\n", static_cast<int>(synth::AllRecipes().size()) - failures,
                synth::AllRecipes().size());
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        for (const synth::Recipe& r : synth::AllRecipes())
            std::printf("%.*s%s\n", static_cast<int>(r.name.size()), r.name.data(), r.loops ? " loop" : "");
        return EXIT_SUCCESS;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--check") return Check(argv[2]);
    // A single argument starting with a dash falls through to the usage text, so a mistyped option
    // does not become a folder.
    if (argc == 2 && argv[1][0] != '-') return Write(argv[1]);
    std::fprintf(stderr, "usage: sundral-synth OUTDIR | --check DIR | --list\n");
    return EXIT_FAILURE;
}
