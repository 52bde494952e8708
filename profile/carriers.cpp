// The winnings carriers' reads and writes of their class-wide amounts.
#include "profile/carriers.h"

#include <cmath>
#include <limits>

namespace sundral {

float BetScore::getCoins() {
    tempCoins = shared().coins;
    return tempCoins;
}

void BetScore::setCoins(float coin) { shared().coins = coin; }

float WheelScore::getCoins() {
    tempCoins = shared().coins;
    return tempCoins;
}

void WheelScore::setCoins(float coin) { shared().coins = coin; }

float MemoryScore::getCoins() {
    tempCoins = shared().coins;
    return tempCoins;
}

void MemoryScore::setCoins(float coin) { shared().coins = coin; }

int Score::getCoins() {
    tempCoins = TruncateCoins(shared().coins);
    return tempCoins;
}

int TruncateCoins(float amount) {
    if (std::isnan(amount)) return 0;
    const double whole = std::trunc(double(amount));
    if (whole >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(whole);
}

}  // namespace sundral
