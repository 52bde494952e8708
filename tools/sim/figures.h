// The simulator's figures: a mean or a rate with its 95 % confidence interval, and its JSON.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "tools/sim/prepared_machine.h"

namespace sundral::sim {

struct Figure {
    double value = 0, lo = 0, hi = 0;
};

inline constexpr double kZ95 = 1.959963984540054;

// Mean with the normal interval of the sample mean.
inline Figure MeanFigure(double sum, double sumSq, uint64_t n) {
    const double mean = sum / double(n);
    const double var = n > 1 ? std::max(0.0, (sumSq - sum * mean) / double(n - 1)) : 0.0;
    const double half = kZ95 * std::sqrt(var / double(n));
    return {mean, mean - half, mean + half};
}

// Proportion with the Wilson score interval (sound for rare events too).
inline Figure RateFigure(uint64_t count, uint64_t n) {
    const double p = double(count) / double(n), z2 = kZ95 * kZ95, nn = double(n);
    const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
    const double half = kZ95 * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

inline std::string FigureJson(const Figure& f) {
    return fmt::format("{{\"value\":{},\"ci95\":[{},{}]}}", Number(f.value), Number(f.lo), Number(f.hi));
}

}  // namespace sundral::sim
