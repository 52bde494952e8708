// Looks of the immediate-mode GUI: styles (background, text colour per state, padding, fixed
// sizes, font size, alignment) gathered in skins with named custom styles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/material.h"
#include "core/rich_text.h"

namespace sundral {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    Rect Remove(Rect r) const { return {r.x + left, r.y + top, r.width - left - right, r.height - top - bottom}; }
    Rect Add(Rect r) const { return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom}; }
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

struct GUIStyleState {
    // stretched over the element; when empty `fill` and `outline` draw a rounded rectangle
    std::shared_ptr<Texture> background;
    Color textColor = Color::White();
    Color fill = Color::Clear();
    Color outline = Color::Clear();
};

struct GUIStyle {
    std::string name;
    GUIStyleState normal, hover, active, focused;
    RectOffset padding;
    RectOffset margin;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // 0: the skin's default size
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    bool wordWrap = false;
    bool richText = true;
    // 0: not fixed
    float fixedWidth = 0;
    float fixedHeight = 0;
    // in a vertical layout run, take the run's whole width
    bool stretchWidth = true;
    bool clipping = true;
    Vec2 contentOffset;
    float cornerRadius = 0;

    // A style that draws nothing but text, for spacers and plain drawing.
    static GUIStyle None();
};

struct GUISkin {
    std::string name;
    GUIStyle box, button, label, textField, horizontalSlider, horizontalSliderThumb, window;
    std::vector<GUIStyle> customStyles;
    // font size in GUI units of styles whose size is 0
    int fontSize = 14;
    // spacing between elements of a layout run
    float layoutSpacing = 4;

    // A built-in style ("box", "button", "label", "textfield", ...) or a custom one; nullptr when
    // the skin has neither.
    const GUIStyle* FindStyle(std::string_view styleName) const;
    GUIStyle* FindStyle(std::string_view styleName);
    GUIStyle& AddCustomStyle(GUIStyle style);

    // The house look: dark translucent boxes, gold-edged buttons, light text.
    static GUISkin Default();
};

}  // namespace sundral
