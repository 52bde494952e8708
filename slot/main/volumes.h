// The player's music and effects volumes (0–100 %, remembered) and the run's audio mix made from
// them with the settings panel's two switches, which are their mutes: every player is heard at
// its own volume (the game's, fades included) times the gain of its kind (core/audio.h AudioMix).
#pragma once

namespace sundral {

class Engine;
class Prefs;
class UiSlider;

struct VolumeSettings {
    // whole percentages, 0..100
    int effects = 100;
    int music = 100;
};
// Stored as ints; a missing one reads 100, one outside 0..100 the nearest end.
VolumeSettings LoadVolumeSettings(const Prefs& prefs);
void StoreVolumeSettings(Prefs& prefs, const VolumeSettings& volumes);

// The run's audio mix from the stored volumes and switches (a switch off mutes its kind).
void ApplyAudioMix(Engine& engine);

// A slider of the settings panel for the music's volume or the effects': it shows the stored
// value, is heard at once while it moves, and stores the value when it is let go.
void ConnectVolumeSlider(UiSlider& slider, Engine& engine, bool music);

}  // namespace sundral
