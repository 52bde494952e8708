// What `simulate` counts of each spin, shared by the scalar and the vector path: both count a
// spin with the same steps in the same order, so a seed gives the same figures on either.
#pragma once

#include <cstdint>

#include "slot/rules/evaluation.h"

namespace sundral::sim {

struct Tally {
    uint64_t spins = 0, hits = 0, freeSpinTriggers = 0, bonusTriggers = 0, fiveOfKinds = 0,
             bigWins = 0;
    // per spin: line wins per unit of total bet, and free spins awarded
    double sumReturn = 0, sumReturnSq = 0, sumFreeSpins = 0, sumFreeSpinsSq = 0;

    void Add(const Tally& o) {
        spins += o.spins;
        hits += o.hits;
        freeSpinTriggers += o.freeSpinTriggers;
        bonusTriggers += o.bonusTriggers;
        fiveOfKinds += o.fiveOfKinds;
        bigWins += o.bigWins;
        sumReturn += o.sumReturn;
        sumReturnSq += o.sumReturnSq;
        sumFreeSpins += o.sumFreeSpins;
        sumFreeSpinsSq += o.sumFreeSpinsSq;
    }
};

// A chunk's line wins as they are (`win`, `winSq`); the caller turns them into returns per
// unit of total bet once per chunk, which spares a division per spin.
struct ChunkWins {
    double win = 0, winSq = 0;
};

[[gnu::always_inline]] inline void CountSpin(const SpinResult& s, Tally& t, ChunkWins& c) {
    const double w = s.total;
    c.win += w;
    c.winSq += w * w;
    t.hits += s.total > 0;
    t.freeSpinTriggers += s.freeSpins > 0;
    t.sumFreeSpins += s.freeSpins;
    t.sumFreeSpinsSq += double(s.freeSpins) * s.freeSpins;
    t.bonusTriggers += s.bonusSymbols > 0;
    t.fiveOfKinds += s.fiveOfKind;
    t.bigWins += s.bigWin;
}

}  // namespace sundral::sim
