// The card gallery, a scene of our own outside the game's flow: the 52 cards of the standard
// deck in a grid under a perspective camera, a few face down, and one card that flies from the
// deck to the table, turning face up, when a key is pressed (and once by itself at the start).
#pragma once

#include <string_view>

#include "bonus/cards/card.h"
#include "core/behaviour.h"

namespace sundral {
class Scene;
}

namespace sundral::cards {

inline constexpr std::string_view kCardGalleryScene = "CardGallery";

// Sends the flying card off again on Space, Return or a pointer press.
class CardGallery : public Behaviour {
public:
    Ref<Card> flyer;
    Vec3 deckPoint;
    Vec3 tablePoint;
    float flyTime = 0.5f;
    // seconds after the scene starts at which the first flight goes by itself
    float firstFlightDelay = 0.5f;
    int flights = 0;

    void Fly();
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "CardGallery"; }

private:
    double startedAt_ = -1;
};

void BuildCardGallery(Scene& scene);

}  // namespace sundral::cards
