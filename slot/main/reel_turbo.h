// Turbo and quick stop on "Plumtide", two settings of the player's. Turbo raises the reels'
// travel speed. Quick stop: a press of Spin (or Space) while the reels travel goes to the
// machine as any press does (it refuses it and counts it, as it counts every press) and also
// moves every travelling reel to its stop at once, so the machine stops them that frame in
// index order, with their rebound, and ends the spin once, at the last reel. A spin's result is
// fixed when it starts, so neither changes a board, a win, the stop order, a banner or a timer
// of the machine's: only how long the reels are seen travelling.
#pragma once

#include "core/behaviour.h"

namespace sundral {

class OlvarSlots;
class Prefs;
class UIText;

struct ReelSpeedSettings {
    bool turbo = false;
    bool quickStop = false;
};
// Stored as ints (1 = on); off when missing.
ReelSpeedSettings LoadReelSpeedSettings(const Prefs& prefs);
void StoreReelSpeedSettings(Prefs& prefs, const ReelSpeedSettings& settings);

// Runs before the machine in every frame (its object is made first), so a quick stop lands
// before the machine moves its reels.
class ReelTurbo : public Behaviour {
public:
    Ref<OlvarSlots> machine;
    // the states shown on the settings panel's two switches
    Ref<UIText> turboState;
    Ref<UIText> quickStopState;
    // travel speed with turbo, times the machine's own
    float turboFactor = 2.5f;

    const ReelSpeedSettings& settings() const { return settings_; }
    // The player's switches (stored at once).
    void SetTurbo(bool on);
    void SetQuickStop(bool on);
    void ToggleTurbo() { SetTurbo(!settings_.turbo); }
    void ToggleQuickStop() { SetQuickStop(!settings_.quickStop); }
    // Quick stops made so far in this scene.
    int quickStops() const { return quickStops_; }

    void Start() override;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "ReelTurbo"; }

private:
    // Stores the switches and shows their states.
    void Store();
    void ShowStates();

    ReelSpeedSettings settings_;
    // the machine's own travel speed, from its file
    float baseSpeed_ = 0;
    int quickStops_ = 0;
};

}  // namespace sundral
