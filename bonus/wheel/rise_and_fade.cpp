// The rising, fading label clip.
#include "bonus/wheel/rise_and_fade.h"

#include "core/ui.h"

namespace sundral {

// Plays the label's clip anew at each activation: OnEnable puts the label back to its home state,
// Update moves and fades it, then deactivates the object, so the next activation starts over.
void RiseAndFade::OnEnable() {
    auto* text = gameObject().GetComponent<UIText>();
    if (!text) return;
    // Captured once only, because a finished clip leaves the label raised and transparent.
    if (!captured_) {
        home_ = text->rect;
        colour_ = text->color;
        captured_ = true;
    }
    elapsed_ = 0;
    text->rect = home_;
    text->color = colour_;
}

void RiseAndFade::Update(float deltaTime) {
    auto* text = gameObject().GetComponent<UIText>();
    if (!text) return;
    elapsed_ += deltaTime;
    const float t = Clamp01(elapsed_ / (duration > 0 ? duration : 1));
    text->rect = {home_.x, home_.y - rise * t, home_.width, home_.height};
    // full strength for the first half, then fading out
    text->color = {colour_.r, colour_.g, colour_.b, colour_.a * Clamp01(2 - 2 * t)};
    if (t >= 1) gameObject().SetActive(false);
}

}  // namespace sundral
