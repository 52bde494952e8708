// The scenes of the card kit, registered in one call: the double-up game "Blackjack" and the
// card gallery.
#pragma once

namespace sundral {
class SceneRegistry;
}

namespace sundral::cards {

void RegisterCardScenes(SceneRegistry& registry);

}  // namespace sundral::cards
