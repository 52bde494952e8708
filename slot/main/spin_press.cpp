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
    const OlvarSlots::ButtonInfo* button = ShownSpinButton(machine);
    if (!camera || !button) return std::nullopt;
    auto* collider = button->sprite->GetComponent<Collider>();
    if (!collider) return std::nullopt;
    const Vec3 at = camera->WorldToScreenPoint(collider->bounds().center);
    const Vec2 point{at.x, at.y};
    for (const auto& claims : engine.pointerBlockers)
        if (claims(point)) return std::nullopt;
    return point;
}

bool ReelsMoving(const OlvarSlots& machine) {
    for (const auto& reel : machine.reelInfo)
        if (reel.spinning) return true;
    return false;
}

void PushPointerEvent(Engine& engine, InputEvent::Kind kind, Vec2 point) {
    InputEvent e;
    e.kind = kind;
    e.position = point;
    engine.input.Push(std::move(e));
}

void PointerPress::Press(Engine& engine, Vec2 point) {
    PushPointerEvent(engine, InputEvent::Kind::PointerMove, point);
    PushPointerEvent(engine, InputEvent::Kind::PointerDown, point);
    held_ = point;
}

bool PointerPress::Release(Engine& engine) {
    if (!held_) return false;
    PushPointerEvent(engine, InputEvent::Kind::PointerUp, *held_);
    held_.reset();
    return true;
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
