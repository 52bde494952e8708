// The cascade machine's rules beyond the evaluation (which is EvaluateSpin with Rules::Cascade):
// which cells a winning step explodes, how a column refills (the remaining symbols keep their
// order and move down into the lowest cells, new symbols fill the top), and whole cascades
// played off-screen for sundral-sim and the tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "slot/rules/evaluation.h"

namespace sundral {

// A column's cells bottom to top: cell s shows row 2 − s of the window.
constexpr int FaceOfCell(int column, int cell) { return kRowCount * column + (kRowCount - 1 - cell); }

// Face positions (bit 3·c + k) of the paying cells of every paying line of a step, the lines'
// results in line order; a line's run is taken from the side the lines pay from.
uint32_t ExplodingCells(std::span<const LineResult> lines, PayoutOrder order);

// One column's refill: `from[s]` is the cell (0 bottom … 2 top) whose symbol moves into cell s,
// or kNewSymbol where a new symbol is dropped in; the cells exploded are the bits of `exploded`
// (bit s for cell s).
struct ColumnRefill {
    static constexpr int kNewSymbol = -1;
    std::array<int, kRowCount> from{};
    // new symbols at the top of the column
    int newSymbols = 0;
};
ColumnRefill RefillColumn(uint32_t explodedCells);

// The exploded cells of column c (bit s for cell s) out of a face-position mask.
uint32_t ColumnCells(uint32_t explodedFaces, int column);

// Applies the refill to a board: each column's remaining symbols move down, and each empty top
// cell takes `draw()`, columns 0 … 4 and within a column from the bottom, as the machine does.
template <class Draw>
void RefillBoard(Board& face, uint32_t explodedFaces, Draw&& draw) {
    for (int c = 0; c < kReelCount; ++c) {
        const ColumnRefill refill = RefillColumn(ColumnCells(explodedFaces, c));
        std::array<int, kRowCount> before{};
        for (int s = 0; s < kRowCount; ++s) before[size_t(s)] = face[size_t(FaceOfCell(c, s))];
        for (int s = 0; s < kRowCount; ++s) {
            const int src = refill.from[size_t(s)];
            face[size_t(FaceOfCell(c, s))] = src == ColumnRefill::kNewSymbol ? draw() : before[size_t(src)];
        }
    }
}

// A cascade ends after this many winning steps at the most: a symbol table whose every board
// wins would otherwise cascade for ever.
inline constexpr int kMaxCascadeSteps = 100;

struct CascadeOutcome {
    // the steps' wins added up, in step order
    float total = 0;
    // evaluations that found a winning line (0 for a spin that wins nothing)
    int steps = 0;
    // free spins granted when the cascade ends: c × (c − 2) of the last evaluation with three
    // or more scatters, 0 if none had
    int freeSpins = 0;
    // the step cap ended the cascade
    bool capped = false;
};

// Plays one spin's cascade from the board `face` (already drawn): evaluate, explode and refill
// with draws from `table`, until an evaluation wins nothing. `face` ends as the last board.
CascadeOutcome PlayCascade(const PayTable& pays, const DrawTable& table, const Paylines& lines, int lineCount,
                           const EvaluationOptions& options, Random& rng, Board& face);

// The same cascade with each new symbol from `draw()` (the machine plays a spin's whole cascade
// this way when it takes the bet, handing the scene the same symbols to drop later).
template <class Draw>
CascadeOutcome PlayCascadeWith(const PayTable& pays, const Paylines& lines, int lineCount,
                               const EvaluationOptions& options, Draw&& draw, Board& face) {
    CascadeOutcome out;
    std::array<LineResult, kMaxPaylines> results{};
    const int active = std::clamp(lineCount, 0, lines.Count());
    const std::span<LineResult> perLine(results.data(), size_t(active));
    while (true) {
        const SpinResult step = EvaluateSpin(pays, face, lines, active, options, perLine);
        if (step.scatters > 2) out.freeSpins = step.freeSpins;
        if (!(step.total > 0)) break;
        out.total += step.total;
        if (++out.steps >= kMaxCascadeSteps) {
            out.capped = true;
            break;
        }
        RefillBoard(face, ExplodingCells(perLine, options.payoutOrder), draw);
    }
    return out;
}

}  // namespace sundral
