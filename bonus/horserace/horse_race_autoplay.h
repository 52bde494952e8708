// Autoplay in the horse race: while the scene "HorseRaceGame" is loaded, picks a random horse
// through the pointer, waits for the collect button and presses it. Elsewhere it does nothing,
// so it runs beside the slot machine's own autoplay.
#pragma once

namespace sundral {

class Engine;

void StartHorseRaceAutoplay(Engine& engine);

}  // namespace sundral
