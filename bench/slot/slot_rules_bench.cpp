// Benchmarks of the slot rules on the shipped Plumtide machine: the 15-cell draw (cell by cell
// as the game draws, and whole windows as sundral-sim draws), the evaluation of 20 paylines, a
// whole simulated spin, and loading the machine file.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"

namespace sundral {
namespace {

const std::string kPlumtide = std::string(SUNDRAL_SOURCE_DIR) + "/assets/config/plumtide.json";

struct Machine {
    MachineConfig config;
    PayTable pays;
    DrawTable draw;
    WindowDraw windows;
    Paylines lines;

    Machine() {
        MachineConfigResult m = LoadMachineConfig(kPlumtide);
        if (!m) std::abort();
        config = *m.config;
        pays = PayTable::FromIcons(config.iconInfo);
        draw = DrawTable::FromIcons(config.iconInfo);
        windows = WindowDraw(draw);
        lines = Paylines(config.linesInfo.lineInfo);
    }
};

const Machine& Plumtide() {
    static const Machine m;
    return m;
}

void DrawWindowOf15(benchmark::State& state) {
    const Machine& m = Plumtide();
    Random rng(1);
    Board face{};
    for (auto _ : state) {
        DrawWindow(m.draw, rng, face);
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(DrawWindowOf15);

void WindowDrawOf15(benchmark::State& state) {
    const Machine& m = Plumtide();
    Random rng(1);
    Board face{};
    for (auto _ : state) {
        m.windows.Draw(rng, face);
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(WindowDrawOf15);

// Evaluates a ring of pre-drawn windows small enough to stay in the L1 cache.
void Evaluate20Lines(benchmark::State& state) {
    const Machine& m = Plumtide();
    Random rng(2);
    std::array<Board, 256> boards{};
    for (Board& b : boards) DrawWindow(m.draw, rng, b);
    const EvaluationOptions options{.betPerLine = 1};
    const bool detail = state.range(0) != 0;
    std::vector<LineResult> results(20);
    size_t i = 0;
    for (auto _ : state) {
        const Board& b = boards[i++ & 255];
        SpinResult s = detail ? EvaluateSpin(m.pays, b, m.lines, 20, options, results)
                              : EvaluateSpin(m.pays, b, m.lines, 20, options);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(Evaluate20Lines)->Arg(0)->Arg(1)->ArgName("perLineResults");

void DrawAndEvaluateSpin(benchmark::State& state) {
    const Machine& m = Plumtide();
    Random rng(3);
    Board face{};
    const EvaluationOptions options{.betPerLine = 1};
    for (auto _ : state) {
        DrawWindow(m.draw, rng, face);
        SpinResult s = EvaluateSpin(m.pays, face, m.lines, 20, options);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(DrawAndEvaluateSpin);

// The simulator's spin: a whole-window draw, then the evaluation without per-line results.
void WindowDrawAndEvaluateSpin(benchmark::State& state) {
    const Machine& m = Plumtide();
    Random rng(3);
    Board face{};
    const EvaluationOptions options{.betPerLine = 1};
    for (auto _ : state) {
        m.windows.Draw(rng, face);
        SpinResult s = EvaluateSpin(m.pays, face, m.lines, 20, options);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(WindowDrawAndEvaluateSpin);

void LoadPlumtide(benchmark::State& state) {
    for (auto _ : state) {
        MachineConfigResult m = LoadMachineConfig(kPlumtide);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(LoadPlumtide);

}  // namespace
}  // namespace sundral
