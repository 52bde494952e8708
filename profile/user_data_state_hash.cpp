// The profile's part of the game's state hash: every field that steers play, in declaration order.
#include "core/state_hash.h"
#include "profile/user_data.h"

namespace sundral {

// Feeds the profile's fields into the caller's hash in a fixed sequence grouped by type: doubles,
// ints, bools, floats, then lastFreeBonus and pickBonus on their own. It is const and reads the
// values as they stand at the call, so it can run between steps of play without changing them.
void UserData::HashState(StateHash& hash) const {
    for (double value : {coins, fluxCoins, experience, lastLevelExperience, experienceToLevel, totalFreeCoins,
                         levelRewardOwed})
        hash.Mix(value);
    // Each braced list must hold a single type, or the loop does not compile; a new field
    // therefore goes into the list of its own type.
    for (int value : {level, NextrateUs, counterrateUs, incrementMuliplier, nextDoubleWinPopup, counterDoubleWin,
                      counterBonus, nextBonus, reviewCounter, tempBonusFrequency, tempScatterFrequency, scattersLeft,
                      bonusGame, interstitialCounter, interstitialBonusCounter, freeBonusPeriod, notificationPeriod,
                      bonusOwed, spinCount, cascadeFreeSpins})
        hash.Mix(value);
    for (bool value : {rateusactive, doubleWinEnabled, doubleWinPayout, dataSaved, winDoubleBet, isDoubleWinScene,
                       isWheelScene, isMemoryScene, isHorceRace, isNextLevel, review, isMoreBonus, isMoreScatter,
                       scatterSpinning, freeBonusActive, inExternalBonusGame, inBonusGame})
        hash.Mix(value);
    for (float value : {currentBet, fluxInc, doubleWinPayoutTimer, moreBonusTimer, intervalTimer, moreScatterTimer})
        hash.Mix(value);
    hash.Mix(lastFreeBonus);
    hash.Mix(pickBonus);
}

}  // namespace sundral
