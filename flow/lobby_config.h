// The lobby's designer data, assets/config/lobby.json: the entries in display order (icon,
// scene name, unlock level), the entry button's size, the lock picture with its size and offset.
//
//     { "buttonSize": [44, 64], "lockTexture": "sprites/ui/lock.svg", "lockSize": [24, 24],
//       "lockOffset": [10, 22],
//       "slotData": [ { "Icon": "sprites/lobby/Plumtide.svg", "sceneName": "Plumtide",
//                       "levelToUnlock": 1 } ] }
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_reader.h"
#include "core/math.h"

namespace sundral {

// the lobby's file, an asset path
inline constexpr std::string_view kLobbyConfigFile = "config/lobby.json";
// the icon file name (stem) of an entry that is shown but never opens and never shows a lock
inline constexpr std::string_view kComingSoonIcon = "ComingSoon Logo";

struct LevelInfoConfig {
    // asset path of the button picture; its file name (stem) names the icon
    std::string Icon;
    std::string sceneName;
    int levelToUnlock = 0;
};

struct LobbyConfig {
    std::vector<LevelInfoConfig> slotData;
    // screen pixels
    Vec2 buttonSize{44, 64};
    std::string lockTexture;
    Vec2 lockSize{24, 24};
    Vec2 lockOffset{10, 22};
};

// Reads the document; nothing, with the fault set, when a field is missing, mistyped or unknown.
std::optional<LobbyConfig> ReadLobbyConfig(const Json& json, DataFault& fault);
std::optional<LobbyConfig> LoadLobbyConfig(const std::filesystem::path& file, DataFault& fault);

// The lobby a player is never stuck in when the file cannot be read: the main slot machine alone.
LobbyConfig FallbackLobbyConfig();

// The icon name of an asset path: its file name without the extension.
std::string IconName(std::string_view assetPath);

// What the file names that the game does not have, one "FILE:/pointer: message" each: a scene
// name no scene is registered under (entries whose icon is "ComingSoon Logo" never open, so
// theirs is not checked), and a picture that does not load.
std::vector<std::string> CheckLobbyConfig(const LobbyConfig& config, std::string_view file,
                                          const std::function<bool(std::string_view)>& sceneRegistered,
                                          const std::function<bool(std::string_view)>& pictureLoads);

}  // namespace sundral
