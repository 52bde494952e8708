// What every card scene needs: the atlas and stock objects made from the atlas's designer data,
// and card objects built from a definition.
#pragma once

#include <memory>
#include <string>

#include "core/math.h"

#include "bonus/cards/card.h"
#include "bonus/cards/card_atlas_file.h"
#include "bonus/cards/card_scripts.h"

namespace sundral {
class Camera;
class GameObject;
class Scene;
}  // namespace sundral

namespace sundral::cards {

struct CardKit {
    CardAtlas* atlas = nullptr;
    CardStock* stock = nullptr;
};

// The objects "CardAtlas" and "CardStock", holding the file's atlas and stock.
CardKit AddCardKit(Scene& scene, const CardAtlasData& data);

// A card object named `name` under `parent` (the scene root when null) with a Card script for
// `definition`, built at once.
Card& MakeCard(Scene& scene, GameObject* parent, std::shared_ptr<const CardDef> definition, std::string name = "Card");

// "Main Camera" (tagged "MainCamera") at `position`, looking along +z with x right and y up: the
// cards' own frame, so their faces read the right way round. Perspective unless asked otherwise.
Camera& AddMainCamera(Scene& scene, Vec3 position, float fieldOfView = 60, bool perspective = true);

// The error shown in place of a scene whose card data could not be loaded (the message is logged).
void ShowCardDataError(Scene& scene, const std::string& message);

}  // namespace sundral::cards
