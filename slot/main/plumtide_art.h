// The look shared by the builders of the scene "Plumtide": its gold and cream, and the picture
// and world-text components each part adds the same way.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/sprite.h"
#include "core/text_mesh.h"

namespace sundral::plumtide_art {

inline constexpr Color kGold{1.0f, 0.886f, 0.478f};
inline constexpr Color kCream{1.0f, 0.957f, 0.863f};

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
