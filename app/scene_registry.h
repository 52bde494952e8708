// Every scene of the game, registered by name in one place.
#pragma once

#include <string_view>

#include "flow/scene_names.h"

namespace sundral {

class SceneRegistry;

// the scene the program starts in when no --scene is given
inline constexpr std::string_view kDefaultScene = scenes::kStartUp;

void RegisterScenes(SceneRegistry& registry);

}  // namespace sundral
