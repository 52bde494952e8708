// What the game tells its listeners where it already settles and credits coins: each settled
// spin with the outcome fixed when it was accepted, and each credit by its kind. A listener
// watches and changes nothing of the game's (the statistics panel's counts are one); the coins
// have moved, or been stored, by the time it hears.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "profile/spin_record.h"

namespace sundral {

class RunState;

enum class CreditKind {
    LevelReward,
    // the boost panel's free coins
    Gift,
    PickBonus,
    Wheel,
    Memory,
    Dice,
    HorseRace,
    // what the double-up game brought back (its stake was taken when the player went there)
    DoubleUp,
    Other,
};

// The kind as the coin journal names it ("level-reward", "gift", "pick-bonus", "external").
std::string_view JournalKind(CreditKind kind);

class PlayListener {
public:
    virtual ~PlayListener() = default;
    // A spin has settled (a paid one or a free one); `freeSpinsLeft` of its series are still to
    // play, so 0 after a series' last spin.
    virtual void SpinSettled(const SpinOutcome& spin, int freeSpinsLeft) {
        (void)spin;
        (void)freeSpinsLeft;
    }
    // Coins reached the balance outside the spins' line wins.
    virtual void Credited(CreditKind kind, double amount) {
        (void)kind;
        (void)amount;
    }
    // The player staked a win in the double-up game.
    virtual void DoubleUpStaked(double stake) { (void)stake; }
};

// The run's listeners, one list per engine (in its run state): every call goes to each of them.
class PlayEvents final : public PlayListener {
public:
    void Add(std::shared_ptr<PlayListener> listener);
    void Remove(const PlayListener* listener);

    void SpinSettled(const SpinOutcome& spin, int freeSpinsLeft) override;
    void Credited(CreditKind kind, double amount) override;
    void DoubleUpStaked(double stake) override;

private:
    std::vector<std::shared_ptr<PlayListener>> listeners_;
};

PlayEvents& PlayEventsOf(RunState& run);

}  // namespace sundral
