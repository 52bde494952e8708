// The scene "Blackjack": the card double-up game on a felt table under a perspective camera.
// The table object carries the CardGame with its message labels, the frame template and the
// deck plane as children, and the bet buttons; the stake and the dealer's text are retained-UI
// texts. Run on its own (--scene Blackjack) it makes the player's profile if none exists.
#pragma once

#include <string_view>

#include "flow/scene_names.h"

namespace sundral {
class Scene;
}

namespace sundral::cards {

inline constexpr std::string_view kBlackjackScene = scenes::kDoubleUp;

// The camera's distance from the table: at 60 degrees the table plane z = 0 then spans the same
// 6 x 10.24 units as the portrait slot scene (the profile's displays sit where they do there).
inline constexpr float kTableCameraDistance = 8.8681f;

void BuildBlackjack(Scene& scene);

}  // namespace sundral::cards
