// `sundral-sim simulate --rules cascade`: plays the cascade machine's spins whole — each paid
// spin's cascade (evaluate, explode, refill, evaluate again until nothing wins) and then the
// free spins it grants, with their own cascades and retriggers — and reports the return per
// coin staked with 95 % intervals, the hit and free-spin rates and the cascade lengths.
//
// Like the reel machine's simulation, thread t plays its share with its own generator (the
// seed on stream t) and tallies are merged in thread order, so a seed and a thread count always
// give the same figures.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "slot/rules/cascade.h"
#include "tools/sim/commands.h"
#include "tools/sim/figures.h"
#include "tools/sim/prepared_machine.h"

namespace sundral::sim {
namespace {

// A paid spin's free spins are played out up to this many (far past any real series); the
// rest are counted as cut.
constexpr int kMaxFreeSpinsPerRound = 10000;
// cascades of 0 … kStepBuckets − 2 winning steps, and longer ones in the last bucket
constexpr int kStepBuckets = 8;

struct CascadeTally {
    uint64_t rounds = 0, hits = 0, freeSpinTriggers = 0, freeSpins = 0, cascades = 0, capped = 0, cut = 0;
    int longest = 0;
    std::array<uint64_t, kStepBuckets> steps{};
    // per paid spin: its win with its free spins' per unit of total bet
    double sumReturn = 0, sumReturnSq = 0, sumFree = 0, sumFreeSq = 0;

    void Add(const CascadeTally& o) {
        rounds += o.rounds;
        hits += o.hits;
        freeSpinTriggers += o.freeSpinTriggers;
        freeSpins += o.freeSpins;
        cascades += o.cascades;
        capped += o.capped;
        cut += o.cut;
        longest = std::max(longest, o.longest);
        for (size_t i = 0; i < steps.size(); ++i) steps[i] += o.steps[i];
        sumReturn += o.sumReturn;
        sumReturnSq += o.sumReturnSq;
        sumFree += o.sumFree;
        sumFreeSq += o.sumFreeSq;
    }
};

void PlayRounds(const PreparedMachine& m, int lineCount, EvaluationOptions options, uint64_t rounds, uint64_t seed,
                uint64_t stream, CascadeTally& out) {
    const PayTable pays = m.pays;
    const DrawTable draw = m.draw;
    const WindowDraw windows = m.windows;
    const Paylines lines = m.lines;
    Random rng(seed, stream);
    CascadeTally t;
    Board face{};
    const double totalBet = double(lineCount) * double(options.betPerLine);
    auto cascade = [&]() {
        windows.Draw(rng, face);
        const CascadeOutcome c = PlayCascade(pays, draw, lines, lineCount, options, rng, face);
        t.cascades += 1;
        t.capped += c.capped;
        t.longest = std::max(t.longest, c.steps);
        t.steps[size_t(std::min(c.steps, kStepBuckets - 1))] += 1;
        return c;
    };
    for (uint64_t i = 0; i < rounds; ++i) {
        const CascadeOutcome paid = cascade();
        double win = paid.total;
        int pending = paid.freeSpins, played = 0;
        t.freeSpinTriggers += pending > 0;
        while (pending > 0 && played < kMaxFreeSpinsPerRound) {
            --pending;
            ++played;
            const CascadeOutcome free = cascade();
            win += free.total;
            pending += free.freeSpins;
        }
        t.cut += pending > 0;
        t.freeSpins += uint64_t(played);
        t.hits += win > 0;
        const double r = win / totalBet;
        t.sumReturn += r;
        t.sumReturnSq += r * r;
        t.sumFree += played;
        t.sumFreeSq += double(played) * played;
    }
    t.rounds = rounds;
    out = t;
}

}  // namespace

int RunCascadeSimulate(const SimulateArgs& args) {
    auto machine = LoadPreparedMachine(args.machine, Rules::Cascade);
    if (!machine) return kBadInput;
    const auto lineCount = ResolveLineCount(*machine, args.lines);
    if (!lineCount) return kBadInput;
    const auto bet = ResolveBetPerLine(*machine, args.betStep);
    if (!bet) return kBadInput;
    const int threads =
        args.threads > 0 ? args.threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    const EvaluationOptions options{.rules = Rules::Cascade, .payoutOrder = machine->config.payoutOrder, .betPerLine = *bet};
    std::vector<CascadeTally> tallies(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t) {
        const uint64_t share = args.spins / threads + (uint64_t(t) < args.spins % threads ? 1 : 0);
        workers.emplace_back(PlayRounds, std::cref(*machine), *lineCount, options, share, args.seed, uint64_t(t),
                             std::ref(tallies[size_t(t)]));
    }
    for (auto& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    CascadeTally all;
    for (const CascadeTally& t : tallies) all.Add(t);
    const uint64_t n = all.rounds;
    const Figure rtp = MeanFigure(all.sumReturn, all.sumReturnSq, n);
    const Figure hit = RateFigure(all.hits, n);
    const Figure trigger = RateFigure(all.freeSpinTriggers, n);
    const Figure freePerPaid = MeanFigure(all.sumFree, all.sumFreeSq, n);
    double meanSteps = 0;
    for (size_t i = 0; i < all.steps.size(); ++i) meanSteps += double(i) * double(all.steps[i]);
    meanSteps /= double(all.cascades);
    const double perSecond = double(all.cascades) / seconds;

    if (args.json) {
        std::string steps;
        for (size_t i = 0; i < all.steps.size(); ++i) steps += fmt::format("{}{}", i ? "," : "", all.steps[i]);
        std::printf("{\"rules\":\"cascade\",\"paidSpins\":%llu,\"freeSpins\":%llu,\"seed\":%llu,\"threads\":%d,"
                    "\"seconds\":%s,\"spinsPerSecond\":%s,\"rtp\":%s,\"hitFrequency\":%s,\"freeSpinTrigger\":%s,"
                    "\"freeSpinsPerPaidSpin\":%s,\"meanCascadeSteps\":%s,\"longestCascade\":%d,"
                    "\"cascadeSteps\":[%s],\"capped\":%llu,\"cut\":%llu}\n",
                    static_cast<unsigned long long>(n), static_cast<unsigned long long>(all.freeSpins),
                    static_cast<unsigned long long>(args.seed), threads, Number(seconds).c_str(),
                    Number(perSecond).c_str(), FigureJson(rtp).c_str(), FigureJson(hit).c_str(),
                    FigureJson(trigger).c_str(), FigureJson(freePerPaid).c_str(), Number(meanSteps).c_str(),
                    all.longest, steps.c_str(), static_cast<unsigned long long>(all.capped),
                    static_cast<unsigned long long>(all.cut));
        return 0;
    }
    const std::string name = machine->name.empty() ? args.machine : machine->name;
    std::printf("%s (cascade): %llu paid spins and %llu free spins, %d lines, %s per line, seed %llu, %d threads\n",
                name.c_str(), static_cast<unsigned long long>(n), static_cast<unsigned long long>(all.freeSpins),
                *lineCount, Number(*bet).c_str(), static_cast<unsigned long long>(args.seed), threads);
    std::printf("%.3f s, %.2f M spins/s (%.2f M per thread)\n\n", seconds, perSecond / 1e6, perSecond / 1e6 / threads);
    auto row = [](const char* label, const Figure& f) {
        std::printf("  %-34s %10.6f   95 %% [%.6f, %.6f]\n", label, f.value, f.lo, f.hi);
    };
    row("return (cascades and free spins)", rtp);
    row("hit frequency", hit);
    row("free-spin trigger rate", trigger);
    row("free spins per paid spin", freePerPaid);
    std::printf("  %-34s %10.6f\n", "winning steps per cascade", meanSteps);
    std::printf("  %-34s %10d\n", "longest cascade", all.longest);
    std::printf("  cascades by winning steps:");
    for (size_t i = 0; i < all.steps.size(); ++i)
        std::printf(" %s%zu: %.6f", i + 1 == all.steps.size() ? ">=" : "", i, double(all.steps[i]) / double(all.cascades));
    std::printf("\n");
    if (all.capped || all.cut)
        std::printf("  cascades ended by the step cap: %llu, series cut: %llu\n",
                    static_cast<unsigned long long>(all.capped), static_cast<unsigned long long>(all.cut));
    return 0;
}

}  // namespace sundral::sim
