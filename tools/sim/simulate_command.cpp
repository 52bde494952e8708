// `sundral-sim simulate`: plays spins with the game's draw and evaluation on every core and
// reports the return of line wins and the feature rates with 95 % confidence intervals.
//
// Each thread t plays a fixed share of the spins with its own generator (the given seed on
// stream t) and its own tally; tallies are merged in thread order, so a seed and a thread
// count always give the same figures. The hot loop allocates nothing: five random numbers
// and 15 table look-ups for the draw (WindowDraw), then the payline evaluation: on the vector
// path (vector_spins.h) where the processor has AVX2, else, or with --no-vector, on the scalar
// path the game uses. Both draw the same windows from the generator and count the same results,
// so the path changes the speed and never a figure. Each thread plays on its own copy of the
// tables and tallies locally; the only shared write is the progress count, once per 65536 spins.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "tools/sim/commands.h"
#include "tools/sim/figures.h"
#include "tools/sim/prepared_machine.h"
#include "tools/sim/spin_tally.h"
#include "tools/sim/vector_spins.h"

namespace sundral::sim {
namespace {

constexpr uint64_t kProgressChunk = 1u << 16;

void PlaySpins(const PreparedMachine& m, const std::optional<VectorSpins>& vectorTables,
               int lineCount, EvaluationOptions options, uint64_t spins, uint64_t seed,
               uint64_t stream, Tally& out, std::atomic<uint64_t>& progress) {
    const PayTable pays = m.pays;
    const WindowDraw windows = m.windows;
    const Paylines lines = m.lines;
    const std::optional<VectorSpins> vector = vectorTables;
    Random rng(seed, stream);
    Tally t;
    Board face{};
    const double totalBet = double(lineCount) * double(options.betPerLine);
    uint64_t done = 0;
    while (done < spins) {
        const uint64_t chunk = std::min(kProgressChunk, spins - done);
        ChunkWins wins;
        if (vector) {
            vector->Play(rng, chunk, t, wins);
        } else {
            for (uint64_t i = 0; i < chunk; ++i) {
                windows.Draw(rng, face);
                CountSpin(EvaluateSpin(pays, face, lines, lineCount, options), t, wins);
            }
        }
        t.sumReturn += wins.win / totalBet;
        t.sumReturnSq += wins.winSq / (totalBet * totalBet);
        done += chunk;
        progress.fetch_add(chunk, std::memory_order_relaxed);
    }
    t.spins = spins;
    out = t;
}

}  // namespace

int RunSimulate(const SimulateArgs& args) {
    if (args.rules == "cascade") return RunCascadeSimulate(args);
    auto machine = LoadPreparedMachine(args.machine);
    if (!machine) return kBadInput;
    const auto lineCount = ResolveLineCount(*machine, args.lines);
    if (!lineCount) return kBadInput;
    const auto bet = ResolveBetPerLine(*machine, args.betStep);
    if (!bet) return kBadInput;
    if (args.spins < 1) return BadInput("--spins must be at least 1");
    if (args.threads < 0 || args.threads > 4096) return BadInput("--threads must lie between 1 and 4096");
    const int threads = args.threads > 0
                            ? args.threads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    const EvaluationOptions options{.rules = Rules::Main,
                                    .payoutOrder = machine->config.payoutOrder,
                                    .betPerLine = *bet};
    // The vector path where the processor has it (same draws, same results, same figures).
    std::optional<VectorSpins> vector;
    if (!args.noVector && VectorSpins::CpuSupported())
        vector = VectorSpins::Prepare(*machine, *lineCount, options);
    const char* path = vector ? "avx2" : "scalar";
    std::vector<Tally> tallies(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    std::atomic<uint64_t> progress{0};
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t) {
        const uint64_t share = args.spins / threads + (uint64_t(t) < args.spins % threads ? 1 : 0);
        workers.emplace_back(PlaySpins, std::cref(*machine), std::cref(vector), *lineCount, options, share,
                             args.seed, uint64_t(t), std::ref(tallies[t]), std::ref(progress));
    }

    // Progress for a person watching: only when stderr is a terminal.
    if (isatty(STDERR_FILENO)) {
        while (progress.load(std::memory_order_relaxed) < args.spins) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const double done = double(progress.load(std::memory_order_relaxed));
            const double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "\rsimulating %5.1f %%  %.1f M spins/s ", 100.0 * done / args.spins,
                         done / secs / 1e6);
        }
        std::fprintf(stderr, "\r%60s\r", "");
    }
    for (auto& w : workers) w.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Tally all;
    for (const Tally& t : tallies) all.Add(t);
    const uint64_t n = all.spins;
    const Figure rtp = MeanFigure(all.sumReturn, all.sumReturnSq, n);
    const Figure hit = RateFigure(all.hits, n);
    const Figure fsTrigger = RateFigure(all.freeSpinTriggers, n);
    const Figure fsPerSpin = MeanFigure(all.sumFreeSpins, all.sumFreeSpinsSq, n);
    const Figure bonus = RateFigure(all.bonusTriggers, n);
    const Figure five = RateFigure(all.fiveOfKinds, n);
    const Figure big = RateFigure(all.bigWins, n);
    const double perSecond = double(n) / seconds;

    if (args.json) {
        std::printf("{\"spins\":%llu,\"seed\":%llu,\"threads\":%d,\"path\":\"%s\",\"seconds\":%s,"
                    "\"spinsPerSecond\":%s,\"rtp\":%s,\"hitFrequency\":%s,\"freeSpinTrigger\":%s,"
                    "\"freeSpinsPerSpin\":%s,\"bonusTrigger\":%s,\"fiveOfKind\":%s,\"bigWin\":%s}\n",
                    static_cast<unsigned long long>(n), static_cast<unsigned long long>(args.seed),
                    threads, path, Number(seconds).c_str(), Number(perSecond).c_str(),
                    FigureJson(rtp).c_str(), FigureJson(hit).c_str(), FigureJson(fsTrigger).c_str(),
                    FigureJson(fsPerSpin).c_str(), FigureJson(bonus).c_str(),
                    FigureJson(five).c_str(), FigureJson(big).c_str());
        return 0;
    }
    const std::string name = machine->name.empty() ? args.machine : machine->name;
    std::printf("%s: %llu spins, %d lines, %s per line, seed %llu, %d threads\n", name.c_str(),
                static_cast<unsigned long long>(n), *lineCount, Number(*bet).c_str(),
                static_cast<unsigned long long>(args.seed), threads);
    std::printf("%.3f s, %.1f M spins/s (%.1f M per thread), %s path\n\n", seconds,
                perSecond / 1e6, perSecond / 1e6 / threads, vector ? "vector (AVX2)" : "scalar");
    auto row = [](const char* label, const Figure& f) {
        std::printf("  %-26s %10.6f   95 %% [%.6f, %.6f]\n", label, f.value, f.lo, f.hi);
    };
    row("return of line wins", rtp);
    row("hit frequency", hit);
    row("free-spin trigger rate", fsTrigger);
    row("free spins per spin", fsPerSpin);
    row("bonus trigger rate", bonus);
    row("five-of-a-kind rate", five);
    row("big-win rate", big);
    if (fsPerSpin.value < 1)
        std::printf("\n  line return with free spins (retriggers included): %.6f\n",
                    rtp.value / (1 - fsPerSpin.value));
    return 0;
}

}  // namespace sundral::sim
