// The cascade machine's explosions, refills and whole cascades (see cascade.h).
#include "slot/rules/cascade.h"

#include <algorithm>

namespace sundral {

uint32_t ExplodingCells(std::span<const LineResult> lines, PayoutOrder order) {
    uint32_t cells = 0;
    for (const LineResult& r : lines) {
        if (!r.winner) continue;
        for (int i = 0; i < r.rowCount; ++i) {
            const int column = PayingReel(order, i);
            cells |= 1u << (kRowCount * column + r.rows[size_t(i)]);
        }
    }
    return cells;
}

uint32_t ColumnCells(uint32_t explodedFaces, int column) {
    uint32_t cells = 0;
    for (int s = 0; s < kRowCount; ++s)
        if ((explodedFaces >> FaceOfCell(column, s)) & 1u) cells |= 1u << s;
    return cells;
}

ColumnRefill RefillColumn(uint32_t explodedCells) {
    ColumnRefill refill;
    int to = 0;
    for (int s = 0; s < kRowCount; ++s)
        if (!((explodedCells >> s) & 1u)) refill.from[size_t(to++)] = s;
    refill.newSymbols = kRowCount - to;
    for (; to < kRowCount; ++to) refill.from[size_t(to)] = ColumnRefill::kNewSymbol;
    return refill;
}

CascadeOutcome PlayCascade(const PayTable& pays, const DrawTable& table, const Paylines& lines, int lineCount,
                           const EvaluationOptions& options, Random& rng, Board& face) {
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
        RefillBoard(face, ExplodingCells(perLine, options.payoutOrder), [&] { return table.Draw(rng); });
    }
    return out;
}

}  // namespace sundral
