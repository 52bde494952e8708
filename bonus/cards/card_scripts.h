// The card kit's scene scripts: thin behaviours around the card records (card_model.h) that a
// scene fills from its data: the atlas, the card stock, the deck (and the standard 52-card
// deck) and a single card definition.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "bonus/cards/card_model.h"
#include "core/behaviour.h"

namespace sundral::cards {

// The shapes of one atlas, in scene order. Cards refer to the model, which outlives this
// behaviour for as long as a card holds it.
class CardAtlas : public Behaviour {
public:
    std::shared_ptr<CardAtlasModel> model = std::make_shared<CardAtlasModel>();

    std::vector<CardShape>& ShapeList() { return model->ShapeList; }
    const CardShape* FindById(std::string_view id) const { return model->FindById(id); }
    // The model, named after this object (the name the build messages give the atlas).
    std::shared_ptr<CardAtlasModel> Model();

    void Awake() override { Model(); }
    std::string_view ClassName() const override { return "CardAtlas"; }
};

// Size, rounding, paper, back and material of the cards.
class CardStock : public Behaviour {
public:
    std::shared_ptr<CardStockModel> model = std::make_shared<CardStockModel>();

    void Validate() { model->Validate(log()); }
    std::string_view ClassName() const override { return "CardStock"; }
};

// A deck: its composition and its draw pile.
class CardDeck : public Behaviour {
public:
    CardDeckModel deck;
    // the generator Shuffle draws from, as range(min, max) with max excluded; empty: the engine's
    // shared generator (a test puts a scripted one here)
    std::function<int(int min, int max)> shuffleRange;

    // Fills the composition; this deck has none of its own.
    virtual void Initialize() {}
    void Reset() { deck.Reset(); }
    void Shuffle();
    std::shared_ptr<const CardDef> Pop() { return deck.Pop(); }
    std::string_view ClassName() const override { return "CardDeck"; }
};

// The standard 52-card deck, every card with this atlas and stock.
class DeckStandard : public CardDeck {
public:
    Ref<CardAtlas> Atlas;
    Ref<CardStock> Stock;

    // Replaces the composition with 52 new definitions; leaves the draw pile alone.
    void Initialize() override;
    std::string_view ClassName() const override { return "DeckStandard"; }
};

// One definition set in the scene; nothing in the game reads it.
class CardDefinition : public Behaviour {
public:
    CardDef Data;
    std::string_view ClassName() const override { return "CardDefinition"; }
};

}  // namespace sundral::cards
