// The player's volumes and the run's audio mix (see volumes.h).
#include "slot/main/volumes.h"

#include <algorithm>
#include <cmath>

#include "core/audio.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "profile/pref_keys.h"
#include "slot/main/panels.h"
#include "slot/shared/ui_slider.h"

namespace sundral {

namespace {

// A key never stored reads as full volume, while a stored 0 stays silent. Out of range values are
// pulled in: 130 reads 100 and -5 reads 0.
int StoredPercent(const Prefs& prefs, std::string_view key) {
    return prefs.HasKey(key) ? std::clamp(prefs.GetInt(key), 0, 100) : 100;
}

}  // namespace

VolumeSettings LoadVolumeSettings(const Prefs& prefs) {
    return {.effects = StoredPercent(prefs, prefkeys::kEffectsVolume), .music = StoredPercent(prefs, prefkeys::kMusicVolume)};
}

void StoreVolumeSettings(Prefs& prefs, const VolumeSettings& volumes) {
    prefs.SetInt(prefkeys::kEffectsVolume, std::clamp(volumes.effects, 0, 100));
    prefs.SetInt(prefkeys::kMusicVolume, std::clamp(volumes.music, 0, 100));
}

void ConnectVolumeSlider(UiSlider& slider, Engine& engine, bool music) {
    const VolumeSettings stored = LoadVolumeSettings(*engine.services.prefs);
    // Set before the listeners are added, so showing the stored value does not run them.
    slider.SetValue(float(music ? stored.music : stored.effects) / 100);
    // Rounds to the nearest whole percent, 0.376 to 38. Both listeners use it, so the loudness
    // heard while dragging is the one stored on release.
    auto percent = [](float value) { return int(std::lround(value * 100)); };
    // The engine is held by reference and must outlive the slider's listeners; percent is copied,
    // since the local one ends with this function.
    slider.onValueChanged.AddListener([&engine, music, percent](float value) {
        // heard while it moves; the switch still mutes
        const PlayerSettings switches = LoadPlayerSettings(*engine.services.prefs);
        AudioMix& mix = engine.runState.Get<AudioMix>();
        (music ? mix.music : mix.effects) = (music ? switches.music : switches.sound) ? float(percent(value)) / 100 : 0;
    });
    slider.onReleased.AddListener([&engine, music, percent](float value) {
        // Both volumes are loaded first, so storing one leaves the other as it was.
        VolumeSettings volumes = LoadVolumeSettings(*engine.services.prefs);
        (music ? volumes.music : volumes.effects) = percent(value);
        StoreVolumeSettings(*engine.services.prefs, volumes);
        ApplyAudioMix(engine);
    });
}

// Rebuilds both gains from the stored values, so new settings must be stored before the call.
// Effects at 40 give 0.4 with the sound switch on and 0 with it off; the stored 40 stays and
// returns with the switch.
void ApplyAudioMix(Engine& engine) {
    const Prefs& prefs = *engine.services.prefs;
    const VolumeSettings volumes = LoadVolumeSettings(prefs);
    const PlayerSettings switches = LoadPlayerSettings(prefs);
    AudioMix& mix = engine.runState.Get<AudioMix>();
    mix.effects = switches.sound ? float(volumes.effects) / 100 : 0;
    mix.music = switches.music ? float(volumes.music) / 100 : 0;
}

}  // namespace sundral
