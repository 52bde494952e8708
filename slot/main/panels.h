// What the machine's panels reach outside the scene: the addresses its links open, the player's
// settings kept in the preference store, and the hook through which the program changes the
// window mode.
#pragma once

#include <functional>
#include <optional>

#include "services/service_settings.h"

namespace sundral {

class Engine;
class Prefs;

// Preference keys of the settings panel (ints, 1 = on).
inline constexpr std::string_view kSettingsSoundKey = "SettingsSound";
inline constexpr std::string_view kSettingsMusicKey = "SettingsMusic";
inline constexpr std::string_view kSettingsFullscreenKey = "SettingsFullscreen";

// The service settings the links use, held for the run. The program may put its own here; when
// it has not, the first link reads the built-in file (and the data folder's override).
struct LinkSettings {
    std::optional<ServiceSettings> settings;
};

// Set by the program when its window can change mode while it runs; unset, a new choice is only
// remembered and applies at the next start.
struct WindowModeHook {
    std::function<void(bool fullscreen)> setFullscreen;
};

// The settings in force for the links, or nullptr after a logged error.
const ServiceSettings* LinkSettingsOf(Engine& engine);

// The player's settings as stored: sound and music default to on, full screen to off.
struct PlayerSettings {
    bool sound = true;
    bool music = true;
    bool fullscreen = false;
};
PlayerSettings LoadPlayerSettings(const Prefs* prefs);
void StorePlayerSettings(Prefs* prefs, const PlayerSettings& settings);

}  // namespace sundral
