// The scene "CascadeSlots": the cascade machine DropSlots on the camera "CascadeCamera", with its
// background, board, trap doors, paylines, buttons, number displays, the free-spin display, the
// pay table and the player's displays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flow/scene_names.h"

namespace sundral {

class Scene;
struct CascadeConfig;

inline constexpr std::string_view kCascadeScene = scenes::kCascadeSlots;
// the machine's designer data, an asset path
inline constexpr std::string_view kCascadeMachineFile = "config/cascade.json";

// Builds the scene; the profile is made first when the run has none (as the lobby would). When
// the machine's file cannot be loaded, or its board would not let every symbol drop in from
// above y = 5 and come to rest below it, the fault is logged and the scene shows an error text
// instead of the machine.
void BuildCascadeSlots(Scene& scene);

// The drop's layout as DropSlots will place it, the cell being the file's iconSize: every symbol
// must appear above the landing line (y 5) and rest below it. What breaks it, or nothing.
std::optional<std::string> DropLayoutFault(const CascadeConfig& config);

}  // namespace sundral
