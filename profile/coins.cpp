// Rounding coin amounts to thousandths and writing them as plain digits.
#include "profile/coins.h"

#include <cmath>

#include <fmt/format.h>

namespace sundral {

double ExactCoins(double amount) {
    if (!std::isfinite(amount)) return 0;
    // beyond 2^43 a double has no room for thousandths: its value is kept as it is
    if (std::fabs(amount) >= 8796093022208.0) return amount;
    return std::round(amount * 1000.0) / 1000.0;
}

std::string CoinText(double amount) {
    if (!std::isfinite(amount)) return "0";
    const double whole = std::round(amount);
    // -0.4 rounds to -0, which reads "0"
    return fmt::format("{:.0f}", whole == 0 ? 0.0 : whole);
}

}  // namespace sundral
