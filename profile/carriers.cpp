// The whole-number read of the double-up carrier, and the truncation it uses.
#include "profile/carriers.h"

#include <cmath>
#include <limits>

namespace sundral {

int Score::getCoins() {
    tempCoins = TruncateCoins(shared().coins);
    return tempCoins;
}

int TruncateCoins(double amount) {
    if (std::isnan(amount)) return 0;
    const double whole = std::trunc(amount);
    if (whole >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(whole);
}

}  // namespace sundral
