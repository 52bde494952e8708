// Style look-up and the default skin.
#include "core/gui_style.h"

#include <cctype>

namespace sundral {

namespace {
// Comparing lengths first keeps b[i] in range below. The casts matter because std::tolower is
// undefined for negative char values, which bytes above 127 can be.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

GUIStyle GUIStyle::None() {
    GUIStyle s;
    s.name = "none";
    return s;
}

// Casts const away only to share the search below, which changes nothing; the result is const
// again for the caller.
const GUIStyle* GUISkin::FindStyle(std::string_view styleName) const {
    return const_cast<GUISkin*>(this)->FindStyle(styleName);
}

// Built-in styles match in any letter case and come first, custom ones match exactly: "BUTTON"
// finds button, but "score" misses a custom "Score". A custom style named like a built-in is
// therefore hidden by it.
GUIStyle* GUISkin::FindStyle(std::string_view styleName) {
    for (GUIStyle* s : {&box, &button, &label, &textField, &horizontalSlider, &horizontalSliderThumb, &window})
        if (SameName(s->name, styleName)) return s;
    for (auto& s : customStyles)
        if (s.name == styleName) return &s;
    return nullptr;
}

// A style of the same name is overwritten in place, so names stay unique here. A new one may
// reallocate customStyles, which invalidates pointers and references to custom styles obtained
// earlier.
GUIStyle& GUISkin::AddCustomStyle(GUIStyle style) {
    for (auto& s : customStyles)
        if (s.name == style.name) return s = std::move(style);
    customStyles.push_back(std::move(style));
    return customStyles.back();
}

GUISkin GUISkin::Default() {
    GUISkin skin;
    skin.name = "Default";
    const Color text{0.96f, 0.94f, 0.88f, 1};
    const Color gold{0.93f, 0.74f, 0.28f, 1};

    skin.box.name = "box";
    // The order is background, text, fill, outline; the null background lets fill and outline
    // draw.
    skin.box.normal = {nullptr, text, {0.08f, 0.06f, 0.14f, 0.78f}, {0.55f, 0.45f, 0.75f, 0.9f}};
    skin.box.padding = {6, 6, 6, 6};
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.box.cornerRadius = 6;

    skin.button.name = "button";
    skin.button.normal = {nullptr, text, {0.30f, 0.12f, 0.42f, 0.95f}, gold};
    skin.button.hover = {nullptr, Color::White(), {0.40f, 0.18f, 0.55f, 0.95f}, gold};
    skin.button.active = {nullptr, gold, {0.18f, 0.06f, 0.26f, 1}, gold};
    // A copy, so normal must be filled in first.
    skin.button.focused = skin.button.normal;
    // Left, right, top, bottom: a 100 by 30 button keeps 84 by 18 for its content.
    skin.button.padding = {8, 8, 6, 6};
    skin.button.margin = {4, 4, 4, 4};
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.stretchWidth = true;
    skin.button.cornerRadius = 8;

    skin.label.name = "label";
    // Only text colours are set; fill and outline stay clear, so a label has no box.
    skin.label.normal.textColor = text;
    skin.label.hover.textColor = text;
    skin.label.active.textColor = text;
    skin.label.padding = {2, 2, 2, 2};
    skin.label.wordWrap = true;

    skin.textField.name = "textfield";
    skin.textField.normal = {nullptr, text, {0.02f, 0.02f, 0.05f, 0.9f}, {0.5f, 0.5f, 0.6f, 1}};
    skin.textField.hover = skin.textField.normal;
    skin.textField.active = skin.textField.normal;
    skin.textField.focused = {nullptr, Color::White(), {0.04f, 0.03f, 0.09f, 0.95f}, gold};
    skin.textField.padding = {5, 5, 4, 4};
    skin.textField.alignment = TextAnchor::MiddleLeft;
    skin.textField.cornerRadius = 3;

    skin.horizontalSlider.name = "horizontalslider";
    skin.horizontalSlider.normal = {nullptr, text, {0.15f, 0.12f, 0.22f, 0.9f}, {0.45f, 0.4f, 0.55f, 1}};
    skin.horizontalSlider.fixedHeight = 12;
    // Half the fixed height of 12, which rounds the track's ends fully.
    skin.horizontalSlider.cornerRadius = 6;
    skin.horizontalSliderThumb.name = "horizontalsliderthumb";
    skin.horizontalSliderThumb.normal = {nullptr, text, gold, {0.5f, 0.35f, 0.1f, 1}};
    skin.horizontalSliderThumb.active = {nullptr, text, Color::White(), gold};
    skin.horizontalSliderThumb.hover = skin.horizontalSliderThumb.normal;
    skin.horizontalSliderThumb.fixedWidth = 16;
    skin.horizontalSliderThumb.fixedHeight = 18;
    skin.horizontalSliderThumb.cornerRadius = 8;

    // Copies the finished box, name included, so the rename must follow or FindStyle("window")
    // would find nothing.
    skin.window = skin.box;
    skin.window.name = "window";
    return skin;
}

}  // namespace sundral
