// The cross-scene winnings carriers: class-wide coin amounts that carry a bonus game's or the
// double-up game's result back to the slot machine. They last for the app run (they live in the
// engine's run state, so each engine start begins at 0) and are never persisted.
#pragma once

#include "core/run_state.h"

namespace sundral {

// A carrier of a coin amount (exact, profile/coins.h) shared by every instance of the run. `Values` holds the shared
// fields; each carrier has a type of its own, so each has its own entry in the run state.
template <class Values>
class CoinCarrier {
public:
    using ClassValues = Values;
    static ClassValues& Class(RunState& run) { return run.Get<ClassValues>(); }

    explicit CoinCarrier(RunState& run) : run_(&run) {}

    // copy of the class amount made by the last getCoins
    double tempCoins = 0;

    double getCoins() {
        tempCoins = shared().coins;
        return tempCoins;
    }
    void setCoins(double coin) { shared().coins = coin; }
    ClassValues& shared() const { return Class(*run_); }

private:
    // looked up on each use, so a reset of the run state never leaves a stale pointer here
    RunState* run_;
};

struct BetScoreValues {
    double coins = 0;
    // the horse race takes coins as its stake only when this is set
    bool isBetGame = false;
};
struct WheelScoreValues {
    double coins = 0;
};
struct MemoryScoreValues {
    double coins = 0;
};

// The double-up game's stake and result, and the horse race's stake and winnings.
using BetScore = CoinCarrier<BetScoreValues>;
// The wheel of fortune's last balance change.
using WheelScore = CoinCarrier<WheelScoreValues>;
// The memory game's and the dice game's winnings.
using MemoryScore = CoinCarrier<MemoryScoreValues>;

// The balance handed to the double-up game and the leaderboard. No setter: writers assign
// Score::Class(run).coins directly.
class Score {
public:
    struct ClassValues {
        double coins = 0;
    };
    static ClassValues& Class(RunState& run) { return run.Get<ClassValues>(); }

    explicit Score(RunState& run) : run_(&run) {}

    int tempCoins = 0;

    // The class amount cut towards zero to a whole number (clamped to the int range; NaN reads 0).
    int getCoins();
    ClassValues& shared() const { return Class(*run_); }

private:
    RunState* run_;
};

// An amount cut towards zero and clamped to the int range; NaN gives 0.
int TruncateCoins(double amount);

}  // namespace sundral
