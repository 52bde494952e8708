// The scene "demo": the wheel of fortune with its pointer, chunks and dots (2D physics), the
// balance, the theme drop-down, the free and paid turn buttons with the countdown, the prize
// panel and the collect button back to "Plumtide".
#pragma once

#include <string_view>

#include "flow/scene_names.h"

namespace sundral {

class Scene;

inline constexpr std::string_view kWheelScene = scenes::kWheel;

// Builds the scene. Started on its own (no profile in the run) it makes the profile from its
// template; the profile's displays are kept out of the scene's screen while it is loaded.
void BuildWheelScene(Scene& scene);

}  // namespace sundral
