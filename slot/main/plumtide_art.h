// The look shared by the builders of the scene "Plumtide": its gold and cream, the look of its
// UI panels (core/ui_kit.h), and the picture and world-text components each part adds the same
// way. Draw orders: plumtide_draw_order.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/object.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui_kit.h"

namespace sundral::plumtide_art {

inline constexpr Color kGold{1.0f, 0.886f, 0.478f};
inline constexpr Color kCream{1.0f, 0.957f, 0.863f};
inline constexpr Color kTeal{0.31f, 0.84f, 0.66f};

// The scene's panels, buttons and texts: gold titles, cream words, the art's panel and button.
inline UiLook PanelLook() {
    return {.titleColor = kGold, .labelColor = kCream, .titleTop = 22};
}

// The offers the spin cycle opens (double payouts, out of coins, the bonus spin) share one wide
// back over the reels: the title, a line of words at kOfferWordsTop, the buttons at
// kOfferButtonsTop (pixels below the back's top).
inline constexpr Rect kOfferBack{27, 254, 426, 213};
inline constexpr std::string_view kOfferBackSprite = "sprites/ui/panel_wide.svg";
inline constexpr float kOfferWordsTop = 90;
inline constexpr float kOfferButtonsTop = 142;

// The back of an offer panel, where its words and buttons go; nullptr without the panel.
inline GameObject* OfferBack(const Ref<GameObject>& panel) {
    Transform* back = panel ? panel->transform.Find("Back") : nullptr;
    return back ? &back->gameObject() : nullptr;
}

inline SpriteRenderer& AddPicture(GameObject& o, const std::shared_ptr<Sprite>& sprite, int order) {
    auto& picture = o.AddComponent<SpriteRenderer>();
    picture.sprite = sprite;
    picture.sortingOrder = order;
    return picture;
}

// A bold, centred world-space label.
inline TextMesh& AddText(GameObject& o, std::string text, int fontSize, Color color, int order,
                         TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto& label = o.AddComponent<TextMesh>();
    label.text = std::move(text);
    label.characterSize = 0.1f;
    label.fontSize = fontSize;
    label.anchor = anchor;
    label.alignment = TextAlignment::Center;
    label.color = color;
    label.font = "DejaVuSans-Bold";
    label.sortingOrder = order;
    return label;
}

}  // namespace sundral::plumtide_art
