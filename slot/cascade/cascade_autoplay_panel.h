// Autoplay from the UI on "Gemfall": the cascade machine's side of the AUTO button and its run
// (slot/shared/auto_spin_panel.h has the button, the panel and the run's frame). The run presses
// Spin only when the machine would take the press as a spin at once: nothing dropping, landing
// or coming, no free spin pending or playing, no panel shown (the pay table, the autoplay panel)
// and Spin's point not covered. A spin's win is every coin the machine credits from its start
// until it has settled: its cascade's steps, and the free spins it won (the machine plays them
// by itself) with theirs. Nothing on this machine asks the player a question.
#pragma once

#include <optional>
#include <string>

#include "slot/shared/auto_spin_panel.h"

namespace sundral {

class DropSlots;
class Scene;
struct UiLook;

class CascadeAutoplayPanel : public AutoSpinPanel {
public:
    // set by the scene's builder
    Ref<DropSlots> machine;

    std::string_view ClassName() const override { return "CascadeAutoplayPanel"; }

    // The machine would take a press of Spin as a spin now (the coins aside).
    static bool TakesSpin(const DropSlots& machine);

protected:
    bool MachineReady() override;
    bool MachineTakesSpin() override;
    double Balance() override;
    double SpinCost() override;
    std::optional<Vec2> SpinPoint() override;
    bool PlayerPressedSpin() override;
    // Follows the spins through `dropping` and the machine's credits.
    void TrackSpins() override;

private:
    bool wasDropping_ = false;
    // the open spin has won free spins
    bool seriesStarted_ = false;
    // the machine's credits when the open spin started
    double wonAtStart_ = 0;
};

// The AUTO button right of Spin and its status line on a canvas drawn in `hudOrder`, the
// autoplay panel in `panelOrder`, both in the scene's `look`; `control` is wired to `machine`,
// whose back key closes the panel first and leaves a stopping run's key alone.
void BuildCascadeAutoplay(Scene& scene, const UiLook& look, CascadeAutoplayPanel& control, DropSlots& machine,
                          int hudOrder, int panelOrder);

}  // namespace sundral
