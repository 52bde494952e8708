// The records the profile keeps of play under way, so that a run killed at any moment comes back
// where it stood: the spin in flight (its outcome fixed when it was accepted) and the pick bonus
// in progress. Stored as short "name=value" texts under keys of our own (profile/pref_keys.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sundral {

// An accepted spin until it settles.
struct SpinOutcome {
    // number of the spin in this profile's life (the journal's count)
    int64_t number = 0;
    // coins the spin cost; 0 for a free spin
    double bet = 0;
    // its line wins, the double-payout boost included
    double win = 0;
    // a free spin: its win goes to the series total, not the balance (a cascade's free spin is
    // paid to the balance like its paid spins: see `cascade`)
    bool inSeries = false;
    // free spins it awards
    int freeSpins = 0;
    // bonus symbols on a triggering line: the next bonus game in the rotation is owed
    int bonusSymbols = 0;
    // coins of `win` already credited while the spin is shown (the cascade machine credits each
    // winning step in its step); a settlement pays what is left
    double paid = 0;
    // a spin of the cascade machine: its free spins are that machine's own (owed, not a series
    // of the reel machine) and every win of it goes to the balance
    bool cascade = false;
};

// "n=12 bet=20 win=40 series=0 free=0 bonus=0", with " cascade=1" for a cascade machine's spin and
// " paid=30" once part of the win is paid (a record without them is the reel machine's, or has
// paid nothing)
std::string SpinOutcomeText(const SpinOutcome& outcome);
// nullopt for a text that is not such a record (a field missing, a number that is not one)
std::optional<SpinOutcome> ParseSpinOutcome(std::string_view text);

// A pick-a-chest game from its trigger to its credit.
struct PickBonusRecord {
    // chests still to open
    int picks = 0;
    // coins found in the chests opened so far
    double won = 0;
    // each chest's prize in chest order, once the prizes are laid out (empty before)
    std::vector<double> prizes;
    // the chests opened, by index
    std::vector<int> opened;
};

// "picks=2 won=30 prizes=10,20,40 opened=1"
std::string PickBonusText(const PickBonusRecord& record);
std::optional<PickBonusRecord> ParsePickBonus(std::string_view text);

}  // namespace sundral
