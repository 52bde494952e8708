// The card table's buttons.
#include "bonus/cards/game_button.h"

#include "bonus/cards/card_game.h"
#include "core/engine.h"
#include "core/sprite.h"

namespace sundral::cards {

// Swaps the button's sprite on press and release, and hands the press to the CardGame on the
// parent object. The message goes out when the pointer goes down, after the look has changed, so
// the release only restores the picture. A null look leaves the current sprite in place.
void GameButton::ShowLook(const std::shared_ptr<Sprite>& look) {
    if (!look) return;
    if (auto* picture = gameObject().GetComponent<SpriteRenderer>()) picture->sprite = look;
}

void GameButton::OnMouseDown() {
    ShowLook(downLook);
    GameObject* parent = gameObject().parent();
    CardGame* game = parent ? parent->GetComponent<CardGame>() : nullptr;
    if (!game) {
        log().ErrorOnce("CARDS:button:" + gameObject().name,
                        "CARDS: the button " + gameObject().name + " has no CardGame on its parent; its presses do nothing");
        return;
    }
    game->OnButton(Message);
}

void GameButton::OnMouseUp() { ShowLook(upLook); }

}  // namespace sundral::cards
