// Autoplay from the UI on "Plumtide": the machine's side of the AUTO button and its run
// (slot/shared/auto_spin_panel.h has the button, the panel and the run's frame). The machine
// takes a press of Spin only when idle, with no panel, no banner holding spins, no series or
// bonus game, so the run presses only then: a refused press would count towards the machine's
// offers. Whatever asks the player (an offer, the pick game, the out-of-coins, rate-us or quit
// panel) stops the run. A free-spin series is waited for, and its wins count with its paid spin's.
#pragma once

#include <optional>
#include <string>

#include "slot/shared/auto_spin_panel.h"

namespace sundral {

class OlvarSlots;
class UserData;

class AutoplayPanel : public AutoSpinPanel {
public:
    // set by the scene's builder
    Ref<OlvarSlots> machine;

    std::string_view ClassName() const override { return "AutoplayPanel"; }

    // What on the machine asks the player now ("BONUS-SPIN OFFER", "PICK BONUS", ...), if anything.
    static std::optional<std::string> Question(const OlvarSlots& machine, const UserData& profile);
    // The machine would take a press of Spin as a spin now.
    static bool TakesSpin(const OlvarSlots& machine, const UserData& profile);

protected:
    bool MachineReady() override;
    std::optional<std::string> MachineQuestion() override;
    bool MachineTakesSpin() override;
    double Balance() override;
    double SpinCost() override;
    std::optional<Vec2> SpinPoint() override;
    bool PlayerPressedSpin() override;
    // Counts the run's spins and their line wins from the reels' motion.
    void TrackSpins() override;
    bool HudShown() override;

private:
    // the open spin has started its free-spin series
    bool seriesStarted_ = false;
    bool reelsWereMoving_ = false;
    int bonusGameAtStart_ = 0;
};

// Where "Plumtide" puts its AUTO button (right of Spin) and what its panel says about features.
AutoSpinPanelLayout PlumtideAutoplayLayout();

}  // namespace sundral
