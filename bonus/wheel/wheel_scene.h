// The scene "demo": the wheel of fortune with its pointer, chunks and dots (2D physics), the
// balance, the theme drop-down, the free and paid turn buttons with the countdown, the prize
// panel and the collect button back to "Plumtide".
#pragma once

#include <string_view>

#include "flow/scene_names.h"

namespace sundral {

class Scene;

inline constexpr std::string_view kWheelScene = scenes::kWheel;

// Builds the scene. Started on its own (no profile in the run), it makes the profile from its
// template and opens the visit as the slot machine does (carrier at 0, the wheel's flag raised,
// the profile's displays hidden), so collecting credits the prize on "Plumtide".
void BuildWheelScene(Scene& scene);

}  // namespace sundral
