// Exact play coins: balances, wins, bets and experience are doubles that hold whole numbers
// (and thousandths, for machines whose bets have fractions) exactly, up to about 9 × 10^12 coins
// at thousandths and 9 × 10^15 whole coins; a 32-bit float stops counting single coins at
// 16,777,216. The accounts of the run, and the coin texts of the displays.
#pragma once

#include <string>

namespace sundral {

// The nearest thousandth of a coin, so sums of fractional bets never drift; a value that is
// not a finite number gives 0.
double ExactCoins(double amount);

// A balance or amount as the displays show it: the nearest whole number (halves away from
// zero), plain digits, never an exponent: 600000000 → "600000000", 2.5 → "3", -0.4 → "0".
std::string CoinText(double amount);

// What the run's coins did, kept by the profile as they move (in the run state, so a test or
// the autoplay summary reads it): start − bet + won + granted = the balance now.
struct CoinLedger {
    // coins taken by spins
    double bet = 0;
    // the spins' line wins, free spins' included (credited at once or with their series)
    double won = 0;
    // everything else: gifts, level-up rewards, bonus games' prizes, external games' credits
    double granted = 0;
};

}  // namespace sundral
