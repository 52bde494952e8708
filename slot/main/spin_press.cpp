// Presses of the Spin button through the input path (see spin_press.h).
#include "slot/main/spin_press.h"

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "slot/main/olvar_slots.h"
#include "slot/shared/controls.h"

namespace sundral {

namespace {

const OlvarSlots::ButtonInfo* ShownSpinButton(const OlvarSlots& machine) {
    for (const auto& button : machine.buttonInfo)
        if (button.functionType == ButtonFunction::Spin && button.sprite && button.sprite->IsActiveInHierarchy())
            return &button;
    return nullptr;
}

}  // namespace

std::optional<Vec2> SpinButtonPoint(Engine& engine, OlvarSlots& machine) {
    Camera* camera = machine.gameObject().GetComponent<Camera>();
    if (!camera) return std::nullopt;
    const std::optional<Vec2> point = machine::ButtonScreenPoint(*camera, machine.buttonInfo, ButtonFunction::Spin);
    if (!point) return std::nullopt;
    for (const auto& claims : engine.pointerBlockers)
        if (claims(*point)) return std::nullopt;
    return point;
}

bool ReelsMoving(const OlvarSlots& machine) {
    for (const auto& reel : machine.reelInfo)
        if (reel.spinning) return true;
    return false;
}

bool SpinPressedThisFrame(Engine& engine, OlvarSlots& machine) {
    if (machine.PressesBlocked()) return false;
    const OlvarSlots::ButtonInfo* button = ShownSpinButton(machine);
    if (!button) return false;
    const Input& in = engine.input;
    if (in.GetKeyDown(Key::Space)) return true;
    if (!in.GetMouseButtonDown()) return false;
    Camera* camera = machine.gameObject().GetComponent<Camera>();
    return camera && machine::PressedObject(engine, *camera, in.mousePosition()) == button->sprite.Get();
}

}  // namespace sundral
