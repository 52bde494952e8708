// What the machine's panels reach outside the scene: the addresses its links open, the player's
// settings kept in the preference store, and the hook through which the program changes the
// window mode.
#pragma once

#include <functional>

#include "services/service_settings.h"

namespace sundral {

class Engine;
class Prefs;

// Set by the program when its window can change mode while it runs; unset, a new choice is only
// remembered and applies at the next start.
struct WindowModeHook {
    std::function<void(bool fullscreen)> setFullscreen;
};

// The service settings in force for the links (the program's), or nullptr in a run that has
// none (logged once; the link is not opened).
const ServiceSettings* LinkSettingsOf(Engine& engine);

// The player's settings as stored: sound and music default to on, full screen to off.
struct PlayerSettings {
    bool sound = true;
    bool music = true;
    bool fullscreen = false;
};
PlayerSettings LoadPlayerSettings(const Prefs& prefs);
void StorePlayerSettings(Prefs& prefs, const PlayerSettings& settings);

}  // namespace sundral
