// The Spin button through the player's input path, for the features that press it or watch it:
// presses go through the engine's input queue (slot/shared/autoplay_summary.h's AutoplayPointer)
// as the platform delivers a tap, so the machine takes each on the next frame as it takes a
// player's, with all the rules a press has. Autoplay (`--autoplay` and the AUTO button) presses
// this way; turbo's quick stop reads the player's presses the way the machine does.
#pragma once

#include <optional>

#include "core/math.h"

namespace sundral {

class Engine;
class OlvarSlots;

// The screen point (pixels, origin bottom-left) over the machine's shown Spin button; nullopt
// when the button is hidden or has no collider, or when the UI covers the point (a panel over
// the machine would take the press).
std::optional<Vec2> SpinButtonPoint(Engine& engine, OlvarSlots& machine);

// Some reel of the machine is still travelling to its stop.
bool ReelsMoving(const OlvarSlots& machine);

// This frame's input holds a press of the machine's Spin button as the machine reads it: the
// primary pointer going down on the button, or Space, while no panel of the machine blocks
// presses. Whether the machine then takes it as a spin is the machine's rule.
bool SpinPressedThisFrame(Engine& engine, OlvarSlots& machine);

}  // namespace sundral
