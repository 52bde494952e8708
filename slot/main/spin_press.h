// Presses of the Spin button through the player's input path: pointer events queued in the
// engine's input as the platform queues them, so the machine takes each press on the next frame
// as it takes a player's, with all the rules a press has. Autoplay (`--autoplay` and the AUTO
// button) presses this way; turbo's quick stop reads the player's presses the way the machine does.
#pragma once

#include <optional>

#include "core/input.h"
#include "core/math.h"

namespace sundral {

class Engine;
class OlvarSlots;

// The screen point (pixels, origin bottom-left) at the centre of the machine's shown Spin
// button; nullopt when the button is hidden or has no collider, or when the UI covers the point
// (a panel over the machine would take the press).
std::optional<Vec2> SpinButtonPoint(Engine& engine, OlvarSlots& machine);

// Some reel of the machine is still travelling to its stop.
bool ReelsMoving(const OlvarSlots& machine);

// Queues one pointer event; the engine applies it when the next frame begins.
void PushPointerEvent(Engine& engine, InputEvent::Kind kind, Vec2 point);

// A press at a point: move and down queued now, the release queued by the next Release().
class PointerPress {
public:
    void Press(Engine& engine, Vec2 point);
    // Queues the release of a press made earlier; false when none is held.
    bool Release(Engine& engine);
    bool IsHeld() const { return held_.has_value(); }

private:
    std::optional<Vec2> held_;
};

// This frame's input holds a press of the machine's Spin button as the machine reads it: the
// primary pointer going down on the button, or Space, while no panel of the machine blocks
// presses. Whether the machine then takes it as a spin is the machine's rule.
bool SpinPressedThisFrame(Engine& engine, OlvarSlots& machine);

}  // namespace sundral
