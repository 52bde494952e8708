// The horse race's plain rules: ordinal suffixes, the place multipliers and the geometry of the
// progress strip.
#include <string>

#include "bonus/horserace/horse_race.h"

namespace sundral {

std::string getOrdinalSuffix(int num) {
    const std::string text = std::to_string(num);
    const auto endsWith = [&](std::string_view tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("11") || endsWith("12") || endsWith("13")) return "th";
    if (endsWith("1")) return "st";
    if (endsWith("2")) return "nd";
    if (endsWith("3")) return "rd";
    return "th";
}

int PlaceMultiplier(int place, bool isBetGame) {
    switch (place) {
        case 1: return 10;
        case 2: return 5;
        case 3: return 2;
        default: return isBetGame ? 0 : 1;
    }
}

// The strip is laid out in the 480 × 800 GUI screen: a box at (2, 2), 476 wide and 60 high,
// one square per horse with a margin of 0.5 % of the width on each side.
MinimapSquare MinimapSquareAt(float completion, int horses) {
    const float side = (Game::native_height * 0.075f - 6 - 20) / float(horses > 0 ? horses : 1);
    const float margin = Game::native_width * 0.005f;
    return {margin + (Game::native_width - 2 * margin - side - 6) * completion, side};
}

float MinimapRowY(int row, int horses) {
    const float side = MinimapSquareAt(0, horses).side;
    return Game::native_height * 0.005f + float(row) * (side + 4);
}

}  // namespace sundral
