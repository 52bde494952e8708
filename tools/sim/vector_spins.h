// The simulator's vector path: the same draw and the same spin results as the scalar path
// (WindowDraw and EvaluateSpin), with the window held in one register and up to 32 paylines
// evaluated at once in AVX2 byte lanes. The game never uses it; `simulate` takes it when the
// processor has the instructions and `--no-vector` is not given.
//
// Each symbol is drawn as a one-byte code chosen so that every type test is a compare against
// a bound: the codes run wilds that pay nothing for two, wilds that do, normal symbols that
// pay for two, the other normal symbols, scatters, bonus symbols. A line's five cells come
// from one byte shuffle each; its line symbol, run length and "does it pay" are a few compares
// and blends per lane, and only paying lanes are looked up and summed, in line order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/random.h"
#include "slot/rules/evaluation.h"
#include "tools/sim/spin_tally.h"

namespace sundral::sim {

struct PreparedMachine;

// Plain tables the AVX2 code reads; built by VectorSpins::Prepare.
struct VectorTables {
    static constexpr int kLanes = 32;
    static constexpr int kBlocks = kMaxPaylines / kLanes;
    static constexpr uint8_t kRedraw = 0xFF;
    // [block][paying position][lane]: the face position of line 32·block + lane's cell at that
    // position; 0x80 (the shuffle then gives 0) for lanes past the active lines
    alignas(32) std::array<std::array<std::array<uint8_t, kLanes>, kReelCount>, kBlocks> cells{};
    // coins a paying run wins, by code · 8 + run length: multiplier × bet, doubled by the boost,
    // or 0 where that is not above 0
    alignas(32) std::array<float, kMaxSymbols * 8> value{};
    // the code a 10-bit slice of a random number draws (WindowDraw's table), or kRedraw
    std::array<uint8_t, 1u << WindowDraw::kBits> slice{};
    // the code of each draw-table entry, for the slices that draw again
    std::array<uint8_t, kMaxSymbols * 12> entry{};
    // bit f set for each face position f of active line j
    std::array<uint32_t, kMaxPaylines> lineCells{};
    std::array<uint8_t, kMaxSymbols> codeOf{}, symbolOf{};
    // active lanes of each block
    std::array<uint32_t, kBlocks> activeLanes{};
    uint32_t totalWeight = 0;
    int blocks = 0, activeLines = 0;
    // code bounds: wilds below wildEnd; pays for two from twoBegin to below twoEnd; normal
    // symbols from wildEnd to below payEnd; scatters from payEnd to below scatterEnd; bonus
    // symbols from scatterEnd on
    int8_t wildEnd = 0, twoBegin = 0, twoEnd = 0, payEnd = 0, scatterEnd = 0;
    float betPerLine = 1;
};

class VectorSpins {
public:
    // The running processor has AVX2, POPCNT and BMI1 (the AVX2 code's instructions).
    static bool CpuSupported();

    // The tables for `m` with `lineCount` active lines and `options`; nothing for the cascade's
    // rules or a machine whose draw the window table cannot hold (the scalar path then plays).
    static std::optional<VectorSpins> Prepare(const PreparedMachine& m, int lineCount,
                                              const EvaluationOptions& options);

    // Everything below needs CpuSupported().
    // The window WindowDraw::Draw gives from the same generator state, with the same numbers
    // taken from it.
    void Draw(Random& rng, Board& face) const;
    // EvaluateSpin without per-line results, on a board of the machine's symbols.
    SpinResult Evaluate(const Board& face) const;
    // `spins` spins drawn and evaluated, each counted with CountSpin.
    void Play(Random& rng, uint64_t spins, Tally& tally, ChunkWins& chunk) const;

private:
    VectorTables t_;
};

// The AVX2 translation unit's entry points.
namespace avx2 {
void Draw(const VectorTables& t, Random& rng, uint8_t* codes16);
SpinResult Evaluate(const VectorTables& t, const uint8_t* codes16);
void Play(const VectorTables& t, Random& rng, uint64_t spins, Tally& tally, ChunkWins& chunk);
}  // namespace avx2

}  // namespace sundral::sim
