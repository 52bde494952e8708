// The cascade machine's explosions, refills and whole cascades (see cascade.h).
#include "slot/rules/cascade.h"

namespace sundral {

// Turns a winning step's line results into a mask of face positions, that mask into one column's
// bits, and those bits into the moves that refill the column, while PlayCascade runs the whole
// loop through PlayCascadeWith.
uint32_t ExplodingCells(std::span<const LineResult> lines, PayoutOrder order) {
    uint32_t cells = 0;
    for (const LineResult& r : lines) {
        if (!r.winner) continue;
        for (int i = 0; i < r.rowCount; ++i) {
            const int column = PayingReel(order, i);
            // Lines that cross set the same bit, so a shared cell explodes once.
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
    // With only cell 1 exploded, from becomes {0, 2, kNewSymbol} and newSymbols is 1.
    for (int s = 0; s < kRowCount; ++s)
        if (!((explodedCells >> s) & 1u)) refill.from[size_t(to++)] = s;
    refill.newSymbols = kRowCount - to;
    for (; to < kRowCount; ++to) refill.from[size_t(to)] = ColumnRefill::kNewSymbol;
    return refill;
}

CascadeOutcome PlayCascade(const PayTable& pays, const DrawTable& table, const Paylines& lines, int lineCount,
                           const EvaluationOptions& options, Random& rng, Board& face) {
    return PlayCascadeWith(pays, lines, lineCount, options, [&] { return table.Draw(rng); }, face);
}

}  // namespace sundral
