// The dice game's rules that need no engine: reading a roll description ("2d6"), the material
// paths tried for a die material's name, and the faces of a d6 and a d10 with the reading of the
// face that points up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace sundral {

// A roll description read: this many dice of this kind.
struct RollSpec {
    int count = 0;
    std::string kind;
};

// the most dice one description may make (the game rolls "2d6")
inline constexpr int kMaxDicePerRoll = 100;

// Lower-cased; no "d": nothing; "d" first: one die of the whole description; else the count
// before the first "d" (a decimal integer, 1 ... kMaxDicePerRoll) and the kind "d" + the text up
// to the next "d". Nothing, with `why` set, for a count that is not a whole number or is too big.
std::optional<RollSpec> ParseRollDescription(std::string_view description, std::string* why = nullptr);

// The resource paths tried, in order, for a material name: "Materials/<first part>/<name>" when
// the name has two or more "-"-separated parts and the first, lower-cased, starts with "d"; then
// "Materials/<name>".
std::vector<std::string> MaterialPaths(std::string_view matName);

// The reference direction of a face in the die's own coordinates; zero ends the list.
using HitVectorTable = std::function<Vec3(int side)>;
Vec3 D6HitVector(int side);
Vec3 D10HitVector(int side);

// The face whose vector lies within `margin` of `up` on every axis (strictly) with the smallest
// summed difference below 1; 0 when none does (a die resting on an edge or a corner).
int FaceUp(Vec3 up, const HitVectorTable& hitVector, float margin);

// v − margin < t < v + margin
inline bool WithinMargin(float t, float v, float margin) { return v - margin < t && t < v + margin; }

}  // namespace sundral
