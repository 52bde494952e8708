// The slider (see ui_slider.h).
#include "slot/shared/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/ui_kit.h"

namespace sundral {

namespace {

// Turns a held press into a stepped value from 0 to 1 and shows it through the fill, knob and
// label. BuildSlider lays out the parts and links them; Update then maps the pointer to a value,
// passes it to SetValue, which snaps and shows it, and tells the listeners.
constexpr float kKnob = 22;
constexpr float kTrack = 8;

}  // namespace

void UiSlider::SetValue(float v) {
    // Clamping would let NaN through, so non-finite input becomes 0. With 100 steps, 0.804 rounds
    // to step 80 and gives 0.8.
    const float clamped = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    value = std::round(clamped * float(steps)) / float(steps);
    Show();
}

void UiSlider::Show() {
    if (fill) fill->fillAmount = value;
    // The knob is centred on the value: for x 100, width 200 and value 0.8 its left edge is 249.
    if (UIImage* k = knob.Get()) k->rect.x = area.x + value * area.width - kKnob / 2;
    if (label) label->text = labelText ? labelText(value) : std::to_string(int(std::lround(value * 100))) + " %";
}

void UiSlider::Update(float) {
    UIButton* button = hit.Get();
    if (!button) return;
    const bool pressed = button->isPressed();
    if (pressed) {
        const Rect r = button->ScreenRect();
        // the pointer's x runs along the screen's like the UI's; its y does not matter
        const float at = r.width > 0 ? (input().mousePosition().x - r.x) / r.width : 0;
        // Compared after snapping, so pointer movement within one step raises no event.
        const float before = value;
        SetValue(at);
        if (value != before) onValueChanged.Invoke(value);
    }
    // The pointer is not read on the release frame; listeners get the last held value.
    if (held_ && !pressed) onReleased.Invoke(value);
    held_ = pressed;
}

UiSlider& BuildSlider(UiKit& kit, GameObject& parent, std::string name, Rect rect) {
    const float trackY = rect.y + (rect.height - kTrack) / 2;
    kit.Fill(parent, name + " Track", {rect.x, trackY, rect.width, kTrack}, {0.05f, 0.02f, 0.1f, 0.9f}, 4);
    UIImage& fill = kit.Fill(parent, name + " Fill", {rect.x, trackY, rect.width, kTrack}, kit.look().titleColor, 4);
    fill.fillMethod = FillMethod::Horizontal;
    UIImage& knob = kit.Fill(parent, name + " Knob", {rect.x - kKnob / 2, rect.y + (rect.height - kKnob) / 2, kKnob, kKnob},
                             kit.look().labelColor, kKnob / 2);
    // the press is taken over the whole rectangle, the knob's overhang included
    UIImage& area = kit.Fill(parent, name, rect, {0, 0, 0, 0});
    auto& button = area.gameObject().AddComponent<UIButton>();
    auto& slider = area.gameObject().AddComponent<UiSlider>();
    slider.hit = button;
    slider.fill = fill;
    slider.knob = knob;
    slider.area = rect;
    // Comes after the links and `area` are set, because Show skips missing parts and places the
    // knob from `area`.
    slider.SetValue(slider.value);
    return slider;
}

}  // namespace sundral
