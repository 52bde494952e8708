// The card atlas's designer data (assets/config/cards.json): the atlas shapes and the card
// stock. Numbers the stock repairs itself (a negative Smooth, a tiny size, an oversized corner)
// are taken as they stand and repaired, with its logs, when a card is built. Refused, with one
// "FILE:/pointer: message" line: a texture that does not load, a shape corner outside 0..1, and
// a Smooth above kMaxSmooth. A standard shape id the atlas lacks is not refused here: the card
// build logs it and goes on.
//
//     {"texture": "sprites/cards/atlas.svg",
//      "shapes": [{"Id": "Paper", "Min": [0.1, 0.2], "Max": [0.15, 0.3]}, ...],
//      "stock": {"Smooth": 2, "Paper": "Paper", "Back": "Back", "Size": [2.5, 3.5],
//                "CornerSize": 0.2, "Border": [0.2, 0.2], "TwoSided": true,
//                "material": {"shader": "Unlit/Transparent", "color": [1, 1, 1, 1], "cullBack": true}}}
//
// A shape's "texture" overrides the file's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bonus/cards/card_model.h"

namespace sundral {
class Engine;
}

namespace sundral::cards {

inline constexpr std::string_view kCardAtlasFile = "config/cards.json";

struct CardAtlasData {
    std::shared_ptr<CardAtlasModel> atlas;
    std::shared_ptr<CardStockModel> stock;
};

struct CardAtlasResult {
    std::optional<CardAtlasData> data;
    // "FILE:/pointer: message" when refused
    std::string error;
};

// Loads a texture by asset path; empty when it cannot be loaded.
using TextureLoader = std::function<std::shared_ptr<Texture>(std::string_view assetPath)>;

CardAtlasResult ReadCardAtlasData(std::string_view text, std::string_view fileName, const TextureLoader& loadTexture);
// The file under the engine's asset roots, its textures through the engine's resources.
CardAtlasResult LoadCardAtlasFile(Engine& engine, std::string_view assetPath = kCardAtlasFile);

}  // namespace sundral::cards
