// The scene "HorseRaceGame": the wide background, the track of six lanes with its start and
// finish lines, six horses built from parts, the camera that follows the player's horse, the
// pick panel, the results panel, the closing message and the collect button.
#pragma once

#include "core/scene.h"

namespace sundral {

void BuildHorseRace(Scene& scene);

}  // namespace sundral
