// The scene "memorygame_ox": the table seen from above, the cards dealt by Shuffle, the title,
// the end text and the back button to the slot machine; and the card template it deals.
#pragma once

#include "core/scene.h"

namespace sundral {

class Resources;

// A card lying in the x–z plane, face down: the root (MemoryCard, the "Flip_show" clip, the turn
// sound, a box collider) and its child "Model", a mesh of two triangle lists — material 0 the
// back, facing up, material 1 the picture, facing down. Every copy has its own material 1.
ObjectTemplate MemoryCardTemplate(Resources& resources, int sortingOrder = 0);

// Side of a card in world units (the layout puts cards 1.17 apart).
inline constexpr float kMemoryCardSide = 1.0f;

void BuildMemoryGame(Scene& scene);

}  // namespace sundral
