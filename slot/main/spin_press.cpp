// Presses of the Spin button through the input path (see spin_press.h).
#include "slot/main/spin_press.h"

#include "core/camera.h"
#include "core/engine.h"
#include "slot/main/olvar_slots.h"
#include "slot/shared/controls.h"

namespace sundral {

// The camera is looked up on the machine's own game object; without one no screen point can be
// worked out, so the caller gets nullopt.
std::optional<Vec2> SpinButtonPoint(Engine& engine, OlvarSlots& machine) {
    Camera* camera = machine.gameObject().GetComponent<Camera>();
    if (!camera) return std::nullopt;
    return machine::UncoveredButtonPoint(engine, *camera, machine.buttonInfo, ButtonFunction::Spin);
}

// One reel still spinning is enough; a machine with no reels counts as standing still.
bool ReelsMoving(const OlvarSlots& machine) {
    for (const auto& reel : machine.reelInfo)
        if (reel.spinning) return true;
    return false;
}

bool SpinPressedThisFrame(Engine& engine, OlvarSlots& machine) {
    // Checked before the input is read, so a press made while presses are blocked is not reported.
    if (machine.PressesBlocked()) return false;
    Camera* camera = machine.gameObject().GetComponent<Camera>();
    return camera && machine::SpinPressedThisFrame(engine, *camera, machine.buttonInfo);
}

}  // namespace sundral
