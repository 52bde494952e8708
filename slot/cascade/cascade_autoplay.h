// Autoplay on the cascade machine: presses the Spin button through the pointer whenever the
// machine takes a spin, waits out cascades and free spins, and reports the run's coins with the
// same summary line as the reel machine's autoplay.
#pragma once

#include "slot/shared/autoplay_summary.h"

namespace sundral {

class Engine;

// Drives the scene "CascadeSlots" from the engine's per-frame service step. A paid spin is one
// whose start took coins; its wins are the machine's credits until the next paid spin. The run
// ends once its spins are played and the machine has rested for a second and a half with no
// free spin pending, or early: too poor for the next spin, or two minutes of game time without
// progress.
void StartCascadeAutoplay(Engine& engine, AutoplayOptions options);

}  // namespace sundral
