// The card kit's scene scripts.
#include "bonus/cards/card_scripts.h"

#include "core/engine.h"

namespace sundral::cards {

// Refreshes the atlas model's name from its scene object on each call, picks the generator a deck
// shuffles with, and fills the standard deck, passing null for an unset atlas or stock.
std::shared_ptr<CardAtlasModel> CardAtlas::Model() {
    model->name = gameObject().name;
    return model;
}

void CardDeck::Shuffle() {
    if (shuffleRange)
        deck.Shuffle(shuffleRange);
    else
        deck.Shuffle(random());
}

void DeckStandard::Initialize() {
    CardAtlas* atlas = Atlas.Get();
    CardStock* stock = Stock.Get();
    deck.m_itemList = StandardDeckItems(atlas ? atlas->Model() : nullptr, stock ? stock->model : nullptr, log());
}

}  // namespace sundral::cards
