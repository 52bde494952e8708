// The scene "Plumtide": the main slot machine OlvarSlots on the camera "SlotCamera", with its
// background, reel frame, five reels, buttons, number displays and the player's displays.
#pragma once

#include <string_view>

#include "flow/scene_names.h"

namespace sundral {

class Scene;

inline constexpr std::string_view kPlumtideScene = scenes::kPlumtide;
// the machine's designer data, an asset path
inline constexpr std::string_view kPlumtideMachineFile = "config/plumtide.json";

// Builds the scene. When the machine's file cannot be loaded, the loader's message is logged
// and the scene shows an error text instead of the machine.
void BuildPlumtide(Scene& scene);

}  // namespace sundral
