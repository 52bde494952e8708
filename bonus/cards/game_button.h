// A button of the card table: an object with a collider, a child of the object that carries the
// CardGame, reporting its message when the pointer goes down on it. It shows its pressed look
// while held.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/behaviour.h"

namespace sundral {
struct Sprite;
}

namespace sundral::cards {

class GameButton : public Behaviour {
public:
    // "collect", "lose", "red", "black", "pik", "herc", "karon" or "tref"
    std::string Message;
    // the looks shown while released and while held; either may be empty
    std::shared_ptr<Sprite> upLook;
    std::shared_ptr<Sprite> downLook;

    // Finds the CardGame on the parent object and hands it the message; a parent without one is
    // logged once and the press ignored.
    void OnMouseDown() override;
    void OnMouseUp() override;
    std::string_view ClassName() const override { return "GameButton"; }

private:
    void ShowLook(const std::shared_ptr<Sprite>& look);
};

}  // namespace sundral::cards
