// The game's particle looks: a coin shower, a burst and an explosion, as emitter settings.
#pragma once

#include "core/particles.h"

namespace sundral::presets {

// Coins falling from a band along the top: looped, gravity, tumbling.
ParticleSettings CoinShower();
// One burst outwards that fades: for a spin start or a pick.
ParticleSettings Burst();
// Fast hot sparks and a slower smoke puff in one short, non-looping shot.
ParticleSettings Explosion();

}  // namespace sundral::presets
