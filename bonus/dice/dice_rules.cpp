// Roll descriptions, material paths and die faces.
#include "bonus/dice/dice_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sundral {

// Turns roll descriptions and material names into what the dice roller needs, and an up direction
// into a face number, without keeping any state. ParseRollDescription splits text such as "2D6"
// into the count 2 and the kind "d6"; MaterialPaths lists the resource paths in the order they are
// to be tried. The hit vector functions give one direction per side, and FaceUp picks the side
// closest to the given direction.
std::optional<RollSpec> ParseRollDescription(std::string_view description, std::string* why) {
    std::string text(description);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t d = text.find('d');
    if (d == std::string::npos) return std::nullopt;
    if (d == 0) return RollSpec{1, text};
    const std::string_view countText = std::string_view(text).substr(0, d);
    long long count = 0;
    const auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // from_chars stops at the first character that is not a digit, so "2 d6" is refused for the
    // space left over. A count too large for long long fails here too.
    if (ec != std::errc() || end != countText.data() + countText.size()) {
        if (why) *why = "the count \"" + std::string(countText) + "\" is not a whole number";
        return std::nullopt;
    }
    // Leaves why untouched, so for "0d6" Roll makes no dice and logs nothing.
    if (count < 1) return std::nullopt;
    if (count > kMaxDicePerRoll) {
        if (why) *why = "the count " + std::string(countText) + " is above " + std::to_string(kMaxDicePerRoll);
        return std::nullopt;
    }
    const size_t next = text.find('d', d + 1);
    // The kind ends before a second "d": "2d6d8" gives two dice of kind "d6".
    return RollSpec{int(count), "d" + text.substr(d + 1, next == std::string::npos ? std::string::npos : next - d - 1)};
}

std::vector<std::string> MaterialPaths(std::string_view matName) {
    std::vector<std::string> paths;
    const std::string name(matName);
    const size_t dash = name.find('-');
    if (dash != std::string::npos) {
        const std::string first = name.substr(0, dash);
        // "d6-red-dots" is looked for as "Materials/d6/d6-red-dots" first, then as
        // "Materials/d6-red-dots".
        if (!first.empty() && std::tolower(static_cast<unsigned char>(first[0])) == 'd')
            paths.push_back("Materials/" + first + "/" + name);
    }
    paths.push_back("Materials/" + name);
    return paths;
}

// Opposite sides add up to 7 and have opposite vectors, as 2 and 5 do.
Vec3 D6HitVector(int side) {
    switch (side) {
        case 1: return {0, 0, 1};
        case 2: return {0, -1, 0};
        case 3: return {-1, 0, 0};
        case 4: return {1, 0, 0};
        case 5: return {0, 1, 0};
        case 6: return {0, 0, -1};
        default: return {};
    }
}

Vec3 D10HitVector(int side) {
    switch (side) {
        case 1: return {0.4f, -0.7f, 0.7f};
        case 2: return {0.4f, 0.7f, -0.7f};
        case 3: return {-0.7f, 0.2f, 0.7f};
        case 4: return {0, -0.7f, -0.7f};
        case 5: return {0, 0.7f, 0.7f};
        case 6: return {0.7f, -0.2f, -0.7f};
        case 7: return {-0.4f, -0.7f, 0.7f};
        case 8: return {-0.4f, 0.7f, -0.7f};
        case 9: return {0.7f, 0.2f, 0.7f};
        case 10: return {-0.7f, -0.2f, -0.7f};
        default: return {};
    }
}

int FaceUp(Vec3 up, const HitVectorTable& hitVector, float margin) {
    int value = 0;
    // A total difference of 1 or more is refused even when each axis is within the margin: {0.6,
    // 0.6, 0.5} is 1.5 away from side 4 of the d6. If no side fits, the result is 0.
    float best = 1;
    for (int side = 1;; ++side) {
        const Vec3 v = hitVector(side);
        // The only way out of the loop: a table must return the zero vector after its last side.
        if (v == Vec3{}) break;
        if (!WithinMargin(up.x, v.x, margin) || !WithinMargin(up.y, v.y, margin) || !WithinMargin(up.z, v.z, margin)) continue;
        const float d = std::fabs(up.x - v.x) + std::fabs(up.y - v.y) + std::fabs(up.z - v.z);
        // On a tie the lower side number stays.
        if (d < best) {
            value = side;
            best = d;
        }
    }
    return value;
}

}  // namespace sundral
