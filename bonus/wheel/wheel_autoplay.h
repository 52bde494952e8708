// The wheel's autoplay (attract mode and soak runs with --autoplay): in the scene "demo" it
// presses the turn button that is offered, waits for the prize and presses collect, through the
// pointer as a player does. Elsewhere it does nothing.
#pragma once

namespace sundral {

class Engine;

// Registers the driver in the engine's per-frame service step.
void StartWheelAutoplay(Engine& engine);

}  // namespace sundral
