// Autoplay in the memory game: while the scene "memorygame_ox" is loaded, turns random closed
// cards through the pointer until the game ends, waits for the reveal, then presses the back
// button. Elsewhere it does nothing, so it runs beside the slot machine's own autoplay.
#pragma once

namespace sundral {

class Engine;

void StartMemoryAutoplay(Engine& engine);

}  // namespace sundral
