// The dice game's autoplay (--autoplay): in the scene "demoDice" it taps inside the play area,
// waits for the result and presses Back, through the pointer as a player does. Elsewhere it does
// nothing.
#pragma once

namespace sundral {

class Engine;

// Registers the driver in the engine's per-frame service step.
void StartDiceAutoplay(Engine& engine);

}  // namespace sundral
