// The cross-scene winnings carriers: class-wide coin amounts that carry a bonus game's or the
// double-up game's result back to the slot machine. They last for the app run (they live in the
// engine's run state, so each engine start begins at 0) and are never persisted.
#pragma once

#include "core/run_state.h"

namespace sundral {

// The double-up game's stake and result, and the horse race's stake and winnings.
class BetScore {
public:
    // The values all BetScore instances of this run share.
    struct ClassValues {
        float coins = 0;
        // the horse race takes coins as its stake only when this is set
        bool isBetGame = false;
    };
    static ClassValues& Class(RunState& run) { return run.Get<ClassValues>(); }

    explicit BetScore(RunState& run) : run_(&run) {}

    // copy of the class amount made by the last getCoins
    float tempCoins = 0;

    float getCoins();
    void setCoins(float coin);
    ClassValues& shared() const { return Class(*run_); }

private:
    // looked up on each use, so a reset of the run state never leaves a stale pointer here
    RunState* run_;
};

// The wheel of fortune's last balance change.
class WheelScore {
public:
    struct ClassValues {
        float coins = 0;
    };
    static ClassValues& Class(RunState& run) { return run.Get<ClassValues>(); }

    explicit WheelScore(RunState& run) : run_(&run) {}

    float tempCoins = 0;

    float getCoins();
    void setCoins(float coin);
    ClassValues& shared() const { return Class(*run_); }

private:
    RunState* run_;
};

// The memory game's and the dice game's winnings.
class MemoryScore {
public:
    struct ClassValues {
        float coins = 0;
    };
    static ClassValues& Class(RunState& run) { return run.Get<ClassValues>(); }

    explicit MemoryScore(RunState& run) : run_(&run) {}

    float tempCoins = 0;

    float getCoins();
    void setCoins(float coin);
    ClassValues& shared() const { return Class(*run_); }

private:
    RunState* run_;
};

// The balance handed to the double-up game and the leaderboard. No setter: writers assign
// Score::Class(run).coins directly.
class Score {
public:
    struct ClassValues {
        float coins = 0;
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

// A float amount cut towards zero and clamped to the int range; NaN gives 0.
int TruncateCoins(float amount);

}  // namespace sundral
