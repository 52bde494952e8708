// The check, at start, of the scene names the game loads by a fixed name against the scenes
// registered: a missing one is reported before a player could be sent there.
#pragma once

#include <string_view>
#include <vector>

namespace sundral {

class Log;
class SceneRegistry;

// The names of scenes::kLoadedByName that no scene is registered under, in the table's order.
std::vector<std::string_view> MissingScenes(const SceneRegistry& registry);

// Logs one warning for each missing scene; returns how many are missing.
size_t WarnAboutMissingScenes(const SceneRegistry& registry, Log& log);

}  // namespace sundral
