// The vector path's tables and the checks that choose it; the AVX2 code itself is in
// vector_spins_avx2.cpp, the only file built with those instructions.
#include "tools/sim/vector_spins.h"

#include <algorithm>

#include "tools/sim/prepared_machine.h"

namespace sundral::sim {

// Turns a prepared machine into the flat tables the AVX2 functions read, and wraps those functions
// for callers that hold boards of symbols. Prepare sorts the symbols into one-byte codes once;
// Draw and Evaluate translate between codes and symbols at the edges, while Play stays in codes
// for its whole batch. CpuSupported has to hold before Draw, Evaluate or Play runs; building the
// tables needs no special instructions.
bool VectorSpins::CpuSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi");
}

std::optional<VectorSpins> VectorSpins::Prepare(const PreparedMachine& m, int lineCount,
                                                const EvaluationOptions& options) {
    if (options.rules != Rules::Main) return std::nullopt;
    const PayTable& pays = m.pays;
    const int symbols = pays.SymbolCount();
    // Codes index arrays of kMaxSymbols entries, and the draw must cover the same symbols as the
    // pay table. A total weight of 0 would leave a redraw nothing to pick.
    if (symbols < 1 || symbols > kMaxSymbols || m.draw.SymbolCount() != symbols ||
        m.draw.TotalWeight() == 0)
        return std::nullopt;

    VectorSpins v;
    VectorTables& t = v.t_;

    // Codes in the order of the bounds: each symbol's class, then its index.
    auto classOf = [&](int s) {
        switch (pays.Type(s)) {
            case IconType::Wild: return pays.RunPays(s, 2) ? 1 : 0;
            case IconType::Normal: return pays.RunPays(s, 2) ? 2 : 3;
            case IconType::Scatter: return 4;
            case IconType::Bonus: return 5;
        }
        return 5;
    };
    // A counting sort: sizes are stored one slot up, so the running sum gives each class's first
    // code. Sizes 0, 1, 3, 4, 1, 1 become starts 0, 0, 1, 4, 8, 9, with the total 10 last.
    std::array<int, 7> classStart{};
    for (int s = 0; s < symbols; ++s) ++classStart[classOf(s) + 1];
    for (int k = 1; k < 7; ++k) classStart[k] += classStart[k - 1];
    std::array<int, 6> next{};
    std::copy_n(classStart.begin(), 6, next.begin());
    for (int s = 0; s < symbols; ++s) {
        const int code = next[classOf(s)]++;
        t.codeOf[s] = static_cast<uint8_t>(code);
        t.symbolOf[code] = static_cast<uint8_t>(s);
    }
    t.twoBegin = int8_t(classStart[1]);
    t.wildEnd = int8_t(classStart[2]);
    t.twoEnd = int8_t(classStart[3]);
    t.payEnd = int8_t(classStart[4]);
    t.scatterEnd = int8_t(classStart[5]);

    // The line evaluation's float steps, once per symbol and run; the sum takes wins above 0.
    t.betPerLine = options.betPerLine;
    for (int s = 0; s < symbols; ++s)
        for (int run = 2; run <= kReelCount; ++run) {
            float value = pays.PaidMultiplier(s, run) * options.betPerLine;
            if (options.doublePayout) value = value * 2.0f;
            // Runs 0 and 1 keep their 0, which the evaluation relies on when it looks up code 0,
            // run 0 for an empty mask.
            t.value[size_t(t.codeOf[s]) * 8 + size_t(run)] = value > 0 ? value : 0.0f;
        }

    t.activeLines = std::clamp(lineCount, 0, m.lines.Count());
    t.blocks = (t.activeLines + VectorTables::kLanes - 1) / VectorTables::kLanes;
    for (auto& block : t.cells)
        for (auto& position : block) position.fill(0x80);
    for (int j = 0; j < t.activeLines; ++j) {
        const Payline& line = m.lines[j];
        const int block = j / VectorTables::kLanes, lane = j % VectorTables::kLanes;
        for (int p = 0; p < kReelCount; ++p)
            t.cells[block][p][lane] = line.paying[int(options.payoutOrder)][p];
        // Idle lanes read code 0 in all five cells, which looks like a run of five; this mask is
        // what keeps them out of the result.
        t.activeLanes[block] |= 1u << lane;
        t.lineCells[j] = line.cells;
    }

    for (uint32_t slice = 0; slice < t.slice.size(); ++slice) {
        const int s = m.windows.Symbol(slice);
        t.slice[slice] = s == kNoSymbol ? VectorTables::kRedraw : t.codeOf[s];
    }
    uint32_t at = 0;
    // Each symbol fills as many entries as its weight, so one uniform index is a weighted pick:
    // weights 2 and 1 give entries A, A, B.
    for (int d = 0; d < symbols; ++d)
        for (uint32_t i = 0; i < m.draw.Weight(d); ++i) t.entry[at++] = t.codeOf[d];
    t.totalWeight = m.draw.TotalWeight();
    return v;
}

void VectorSpins::Draw(Random& rng, Board& face) const {
    alignas(16) std::array<uint8_t, 16> codes{};
    avx2::Draw(t_, rng, codes.data());
    for (int f = 0; f < kFaceCount; ++f) face[f] = t_.symbolOf[codes[f]];
}

SpinResult VectorSpins::Evaluate(const Board& face) const {
    alignas(16) std::array<uint8_t, 16> codes{};
    for (int f = 0; f < kFaceCount; ++f) codes[f] = t_.codeOf[face[f]];
    return avx2::Evaluate(t_, codes.data());
}

void VectorSpins::Play(Random& rng, uint64_t spins, Tally& tally, ChunkWins& chunk) const {
    avx2::Play(t_, rng, spins, tally, chunk);
}

}  // namespace sundral::sim
