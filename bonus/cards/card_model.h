// Playing cards as data: the named rectangles of an atlas texture, the card stock (size, corners,
// paper and back), one card's look, and the deck with its reset, shuffle and draw. Plain types
// with no object model, so the game, the mesh builder and the tests all use the same code; the
// scene scripts around them are in card_scripts.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/material.h"
#include "core/math.h"

namespace sundral {
class Log;
class Random;
}  // namespace sundral

namespace sundral::cards {

// One named rectangle of an atlas texture, in texture coordinates (0..1, v up).
struct CardShape {
    std::string Id;
    std::shared_ptr<Texture> Image;
    // lower-left corner
    Vec2 Min{0, 0};
    // upper-right corner
    Vec2 Max{1, 1};

    // The four corners as the mesh builder reads them: UV0 top-left, UV1 top-right,
    // UV2 bottom-right, UV3 bottom-left.
    Vec2 TL() const { return {Min.x, Max.y}; }
    Vec2 TR() const { return {Max.x, Max.y}; }
    Vec2 BR() const { return {Max.x, Min.y}; }
    Vec2 BL() const { return {Min.x, Min.y}; }
};

// The shapes of an atlas, in the order the designer listed them.
struct CardAtlasModel {
    // the name of the atlas's scene object, for the log
    std::string name;
    std::vector<CardShape> ShapeList;

    // The first shape with exactly this id; none for an empty id or an unknown one.
    const CardShape* FindById(std::string_view id) const;
};

// An authoring description of an atlas to be packed. Only its check exists at run time.
struct AtlasDesc {
    struct Item {
        std::string AtlasShape;
        std::shared_ptr<Texture> Image;
        float BorderPixels = 0;
    };
    std::shared_ptr<const CardAtlasModel> Atlas;
    std::shared_ptr<Texture> Target;
    int Padding = 0;
    std::vector<Item> List;

    // "Atlas property is not set.", "List of shapes is empty." or none.
    std::optional<std::string> Validate() const;
};

// The physical card: its size and rounding and the shapes of its two faces.
struct CardStockModel {
    static constexpr float MinSize = 0.01f;

    // extra points on each rounded corner arc; 0 gives cut corners
    int Smooth = 2;
    std::string Back;
    std::string Paper;
    // full width and height, in scene units
    Vec2 Size{MinSize, MinSize};
    // nominal corner size; only checked by Validate
    float CornerSize = 0;
    // width of the edge band on the x and y sides, and the radii of the rounded corners
    Vec2 Border;
    // every sub-mesh is drawn with a copy of this with its texture swapped in
    std::shared_ptr<Material> DefaultMaterial;
    bool TwoSided = true;

    // Repairs the numbers in place (Smooth, Size, CornerSize) and logs a missing paper or back
    // shape as an error; never stops a build.
    void Validate(Log& log);
};

// One card's look. Every shape id is looked up in `Atlas`.
struct CardDef {
    std::shared_ptr<CardAtlasModel> Atlas;
    std::shared_ptr<CardStockModel> Stock;
    // the corner index shape: "A", "2" ... "10", "J", "Q", "K"
    std::string Text;
    // the suit symbol shape, also the suit's name: "Heart", "Spade", "Diamond", "Club"
    std::string Symbol;
    // 1 ace, 2..10 that many pips, 0 none (a court card)
    int Pattern = 0;
    // a picture shape (court cards), empty otherwise
    std::string Image;
    // false: the picture twice, upright and turned, in the two halves of the face; true: once
    // over the whole inner face
    bool FullImage = false;

    CardDef() = default;
    CardDef(std::shared_ptr<CardAtlasModel> atlas, std::shared_ptr<CardStockModel> stock, std::string text,
            std::string symbol, int pattern)
        : Atlas(std::move(atlas)), Stock(std::move(stock)), Text(std::move(text)), Symbol(std::move(symbol)),
          Pattern(pattern) {}
};

// A deck: its composition and the draw pile.
struct CardDeckModel {
    // `Count` copies of one definition
    struct DeckItem {
        int Count = 1;
        std::shared_ptr<const CardDef> Card;
    };

    std::vector<DeckItem> m_itemList;
    // the draw pile; the last element is the top card
    std::vector<std::shared_ptr<const CardDef>> m_cards;

    // Refills the pile from the composition, in order: the top card is the last copy of the
    // last item.
    void Reset();
    // For every position i, j is drawn over the whole pile (`range(0, n)`, upper bound
    // excluded) and the cards at i and j swap when j differs from i. Every position draws over
    // the whole pile on purpose: this is not the Fisher-Yates shuffle, and must not become it.
    void Shuffle(const std::function<int(int min, int max)>& range);
    void Shuffle(Random& random);
    // Removes and returns the top card; none when the pile is empty.
    std::shared_ptr<const CardDef> Pop();
};
using DeckItem = CardDeckModel::DeckItem;

// The suits of the standard deck, in its order, and the prefixes of their court pictures.
inline constexpr std::string_view kStandardSuits[4] = {"Heart", "Spade", "Diamond", "Club"};
inline constexpr std::string_view kCourtPrefixes[4] = {"H-", "S-", "D-", "C-"};
inline constexpr std::string_view kStandardRanks[13] = {"A", "2", "3", "4", "5", "6", "7",
                                                        "8", "9", "10", "J", "Q", "K"};

// The composition of the standard 52-card deck: hearts ace ... king, then spades, diamonds and
// clubs, each card once, all with this atlas and stock. Logs "Atlas = " and the atlas's name.
std::vector<DeckItem> StandardDeckItems(const std::shared_ptr<CardAtlasModel>& atlas,
                                        const std::shared_ptr<CardStockModel>& stock, Log& log);

}  // namespace sundral::cards
