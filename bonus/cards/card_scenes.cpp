// Registration of the card kit's scenes.
#include "bonus/cards/card_scenes.h"

#include <string>

#include "bonus/cards/blackjack_scene.h"
#include "bonus/cards/card_gallery.h"
#include "core/scene.h"

namespace sundral::cards {

// Gives the registry a builder function for each of the two scene names, so it must run before
// either is requested by name.
void RegisterCardScenes(SceneRegistry& registry) {
    registry.Register(std::string(kBlackjackScene), BuildBlackjack);
    registry.Register(std::string(kCardGalleryScene), BuildCardGallery);
}

}  // namespace sundral::cards
